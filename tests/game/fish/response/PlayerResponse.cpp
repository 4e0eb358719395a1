// Prints how each sample player file (config\player\*.xml, read from the
// working directory) answers the mouse at the four sensitivities: the speed
// after one second of a steady movement of 5, 10 and 20 pixels a frame, the
// frames from the speed cap to rest, and the speed left at the end of a
// dash from the cap. Run it in the build folder: player_response
#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "game/fish/PlayerFish.h"
#include "game/fish/PlayerFishReader.h"
#include "host/Services.h"
#include "platform/MemorySurface.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/HandCursor.h"
#include "support/StubEngine.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr float kMiddle = 10000.0f;

struct Run {
    FakeStage stage;
    FakeGameServices game { &stage };
    HandCursor cursor;
    PlayerFish* player = nullptr;

    // Frames at rest in the middle of a large stage until the fish swims
    // where it is steered (it steers from its invincibility on).
    void start()
    {
        player->setPosition(kMiddle, kMiddle);
        player->setVelocity(Vec2());
        player->updateMouseSteering();
    }
    void frame(int dx)
    {
        cursor.at.x += dx;
        stage.frame(kDt);
    }
    float speed() const { return player->getVelocity().length(); }
};

void report(const std::string& path)
{
    Run run;
    host::services().cursor = &run.cursor;
    run.stage.setStageSize(20000, 20000);
    run.stage.setViewSize(20000, 20000);
    PlayerFishReader reader(run.stage);
    FileInputStream stream(path);
    parseXml(reader, stream);
    run.player = run.stage.playerFish();
    run.player->addSizeLevel(0.5f, 1.0f, 0);
    run.player->respawn();
    for (int i = 0; i < 300 && run.player->getState() == PlayerFishState::Spawning; ++i)
        run.frame(0);
    std::printf("%s (maxSpeedX %g, accelRate %g, drag %g, fluidDrag %g)\n", path.c_str(),
        run.player->maxSpeedX(), run.player->accelRate(), run.player->dragRate(), run.player->fluidDrag());
    std::printf("  factor  cap    1 s at 5   10     20 px/frame  cap to rest  after a dash\n");
    for (float factor : { 0.8f, 1.1f, 1.3f, 1.55f }) {
        run.game.speedFactor = factor;
        float steady[3];
        int i = 0;
        for (int step : { 5, 10, 20 }) {
            run.start();
            for (int f = 0; f < 30; ++f)
                run.frame(step);
            steady[i++] = run.speed();
        }
        const float cap = factor * run.player->maxSpeedX();
        run.start();
        run.player->setVelocity(Vec2(cap, 0.0f));
        int toRest = 0;
        while (run.speed() > 0.0f && toRest < 1000) {
            run.frame(0);
            ++toRest;
        }
        run.start();
        run.player->setVelocity(Vec2(cap, 0.0f));
        run.player->dash();
        while (run.player->dashTime() > 0.0f)
            run.frame(0);
        std::printf("  %-6g  %-5.1f  %-9.1f  %-5.1f  %-11.1f  %-11d  %.1f (%.0f %% of the cap)\n", factor,
            cap, steady[0], steady[1], steady[2], toRest, run.speed(), 100.0f * run.speed() / cap);
    }
    host::services().cursor = nullptr;
}

} // namespace

int main()
{
    StubEngine engine { MemorySurface::fromFile };
    const std::filesystem::path folder = "config/player";
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "no config/player folder here: run this in the build folder\n");
        return 1;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".xml")
            report(entry.path().string());
    }
    return 0;
}
