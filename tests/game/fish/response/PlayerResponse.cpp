// Prints how each sample player file (config\player\*.xml, read from the
// working directory) answers the mouse at the four sensitivities. For a
// steady hand movement of 2 to 30 pixels a frame from rest: the distance the
// fish swims in one second, its speed then, and the time it takes to come to
// rest once the hand stops; then the frames from the speed cap to rest and
// the speed left at the end of a dash from the cap; last, whether the file
// answers as a player expects: a slow hand (2 px a frame) moves the fish, a
// faster hand gives a faster fish up to 20 px a frame, a higher sensitivity
// takes it at least as far in a second at every hand speed up to 30, and the
// fish stops within 0.7 s. Run it in the build folder: player_response
#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerFishReader.h"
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

constexpr float stepSeconds = 1.0f / 30.0f;
constexpr float farFromEdges = 10000.0f;
constexpr float factors[] = { 0.8f, 1.1f, 1.3f, 1.55f };
constexpr int settings = 4;
constexpr int slowestHand = 2; // hand speeds measured, in pixels a frame
constexpr int fastest = 30;
constexpr int growsUpTo = 20;
constexpr int restWithinFrames = 21; // 0.7 s
constexpr int shown[] = { 2, 3, 4, 6, 8, 10, 12, 15, 20, 25, 30 };

struct Run {
    FakeStage stage;
    FakeGameServices game { &stage };
    HandCursor cursor;
    PlayerFish* player = nullptr;

    // At rest in the middle of a large stage, steering from here on (the
    // fish steers from its invincibility on).
    void start()
    {
        player->setPosition(farFromEdges, farFromEdges);
        player->setVelocity(Vec2());
        player->updateMouseSteering();
    }
    void frame(int dx)
    {
        cursor.at.x += dx;
        stage.frame(stepSeconds);
    }
    float speed() const { return player->getVelocity().length(); }
    // Frames with the hand still until the fish stops (1000 at most).
    int framesToRest()
    {
        int frames = 0;
        while (speed() > 0.0f && frames < 1000) {
            frame(0);
            ++frames;
        }
        return frames;
    }
};

// One second of a steady hand from rest, and the stop after it.
struct Response {
    float distance = 0.0f;
    float speed = 0.0f;
    int restFrames = 0;
};

Response respond(Run& run, int step)
{
    run.start();
    for (int f = 0; f < 30; ++f)
        run.frame(step);
    Response r;
    r.distance = run.player->getX() - farFromEdges;
    r.speed = run.speed();
    r.restFrames = run.framesToRest();
    return r;
}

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
    // Its fall from the spawn point ends in the middle of the stage.
    run.start();
    for (int i = 0; i < 300 && run.player->getState() == PlayerFishState::Spawning; ++i)
        run.frame(0);
    std::printf("%s (maxSpeedX %g, accelRate %g, drag %g, fluidDrag %g)\n", path.c_str(),
        run.player->maxSpeedX(), run.player->accelRate(), run.player->dragRate(), run.player->fluidDrag());

    Response table[settings][fastest + 1];
    for (int s = 0; s < settings; ++s) {
        run.game.speedFactor = factors[s];
        for (int step = slowestHand; step <= fastest; ++step)
            table[s][step] = respond(run, step);
    }
    std::printf("  hand     in 1 s: distance, speed, then time to rest, at the factor\n");
    std::printf("  px/frame");
    for (float factor : factors)
        std::printf("  %-21g", factor);
    std::printf("\n");
    for (int step : shown) {
        std::printf("  %-8d", step);
        for (int s = 0; s < settings; ++s) {
            const Response& r = table[s][step];
            std::printf("  %4.0f px %4.0f/s %.2f s", r.distance, r.speed, r.restFrames * stepSeconds);
        }
        std::printf("\n");
    }

    std::printf("  factor  cap    cap to rest  after a dash\n");
    for (float factor : factors) {
        run.game.speedFactor = factor;
        const float cap = factor * run.player->maxSpeedX();
        run.start();
        run.player->setVelocity(Vec2(cap, 0.0f));
        const int toRest = run.framesToRest();
        run.start();
        run.player->setVelocity(Vec2(cap, 0.0f));
        run.player->dash();
        while (run.player->dashTime() > 0.0f)
            run.frame(0);
        std::printf("  %-6g  %-5.1f  %-11d  %.1f (%.0f %% of the cap)\n", factor, cap, toRest, run.speed(),
            100.0f * run.speed() / cap);
    }

    float slowest = table[0][slowestHand].distance;
    int stopped = 0;
    bool grows = true;
    bool ordered = true;
    float shortfall = 0.0f;
    for (int s = 0; s < settings; ++s) {
        for (int step = slowestHand; step <= fastest; ++step) {
            const Response& r = table[s][step];
            if (step == slowestHand && r.distance < slowest)
                slowest = r.distance;
            if (step < growsUpTo && !(table[s][step + 1].speed > r.speed))
                grows = false;
            if (s > 0 && table[s][step].distance < table[s - 1][step].distance) {
                ordered = false;
                const float shorter = 1.0f - table[s][step].distance / table[s - 1][step].distance;
                if (shorter > shortfall)
                    shortfall = shorter;
            }
            if (r.restFrames > stopped)
                stopped = r.restFrames;
        }
    }
    std::printf("  %d px a frame moves it: %s (%.0f px in 1 s at the least)\n", slowestHand,
        slowest > 0.0f ? "yes" : "no", slowest);
    std::printf("  speed grows with the hand's from %d to %d px a frame at every factor: %s\n", slowestHand,
        growsUpTo, grows ? "yes" : "no");
    if (ordered)
        std::printf("  each factor at least as far in 1 s as the one below, %d to %d px a frame: yes\n",
            slowestHand, fastest);
    else
        std::printf("  each factor at least as far in 1 s as the one below, %d to %d px a frame: no (up to "
                    "%.0f %% shorter)\n",
            slowestHand, fastest, 100.0f * shortfall);
    std::printf("  at rest within %.1f s of the hand stopping: %s (%.2f s at the most)\n\n",
        restWithinFrames * stepSeconds, stopped <= restWithinFrames ? "yes" : "no", stopped * stepSeconds);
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
