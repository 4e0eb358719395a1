/*
 * Measures how a player fish loaded from a file answers a simulated mouse, and boils the samples
 * down to worst-case figures. measurePlayerResponse loads the fish into one Run, lets its spawning
 * play out, then samples the hand speeds and a dash at each sensitivity. Fish, stage and cursor
 * are shared by all samples, so start() must come first in each to clear what the last one left.
 * The PlayerResponse queries read just the stored tables.
 */
#include "support/PlayerResponse.h"

#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerFishReader.h"
#include "game/flow/GameOptions.h"
#include "host/Services.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/HandCursor.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

namespace {

constexpr float farFromEdges = 10000.0f;
constexpr int framesPerSecond = 30;
// Ends the wait for a fish that does not stop: 1000 frames are about 33 seconds.
constexpr int mostFramesToRest = 1000;

struct Run {
    FakeStage stage;
    FakeGameServices game { &stage };
    HandCursor cursor;
    // Saved before the constructor body replaces it; the destructor puts it back while the hand's
    // cursor still exists.
    host::Cursor* previousCursor = host::services().cursor;
    PlayerFish* player = nullptr;

    Run() { host::services().cursor = &cursor; }
    ~Run() { host::services().cursor = previousCursor; }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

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
        stage.frame(PlayerResponse::secondsPerFrame);
    }
    float speed() const { return player->getVelocity().length(); }
    // Rest means a speed of exactly zero. A fish already at rest gives 0, one still moving at the
    // limit gives mostFramesToRest.
    int framesToRest()
    {
        int frames = 0;
        while (speed() > 0.0f && frames < mostFramesToRest) {
            frame(0);
            ++frames;
        }
        return frames;
    }
    HandResponse respond(int step)
    {
        start();
        for (int f = 0; f < framesPerSecond; ++f)
            frame(step);
        HandResponse r;
        // Read before framesToRest(), which lets the fish glide on.
        r.distance = player->getX() - farFromEdges;
        r.speed = speed();
        r.restFrames = framesToRest();
        // The flick is a swim of its own, glide included: at 120 pixels a frame the hand moves
        // 2400 pixels in 20 frames.
        start();
        for (int f = 0; f < PlayerResponse::flickFrames; ++f)
            frame(step);
        framesToRest();
        r.flick = player->getX() - farFromEdges;
        return r;
    }
    DashResponse dashFromTheCap(float factor)
    {
        DashResponse d;
        d.cap = factor * player->maxSpeedX();
        start();
        player->setVelocity(Vec2(d.cap, 0.0f));
        d.capToRest = framesToRest();
        // Back to the cap, as the swim above used that speed up; the speed is then read as soon as
        // the dash time runs out.
        start();
        player->setVelocity(Vec2(d.cap, 0.0f));
        player->dash();
        while (player->dashTime() > 0.0f)
            frame(0);
        d.speedAfter = speed();
        return d;
    }
};

} // namespace

PlayerResponse measurePlayerResponse(const std::string& path)
{
    Run run;
    // 20000 pixels each way, so start() puts the fish in the exact middle.
    run.stage.setStageSize(2 * static_cast<int>(farFromEdges), 2 * static_cast<int>(farFromEdges));
    run.stage.setViewSize(2 * static_cast<int>(farFromEdges), 2 * static_cast<int>(farFromEdges));
    PlayerFishReader reader(run.stage);
    FileInputStream stream(path);
    parseXml(reader, stream);
    // Parsing puts the fish on the stage, so it is fetched afterwards.
    run.player = run.stage.playerFish();
    run.player->addSizeLevel(0.5f, 1.0f, 0);
    run.player->respawn();
    // Its fall from the spawn point ends in the middle of the stage.
    run.start();
    for (int i = 0; i < 300 && run.player->getState() == PlayerFishState::Spawning; ++i)
        run.frame(0);

    PlayerResponse response;
    response.maxSpeedX = run.player->maxSpeedX();
    response.accelRate = run.player->accelRate();
    response.drag = run.player->dragRate();
    response.fluidDrag = run.player->fluidDrag();
    for (int sensitivity = 0; sensitivity <= GameOptions::maxMouseSensitivity; ++sensitivity) {
        GameOptions options;
        options.setMouseSensitivity(sensitivity);
        const float factor = options.mouseSpeedFactor();
        run.game.speedFactor = factor;
        // Indexed by the hand's pixels, hence 121 entries; 0 and 1 stay at their defaults, so the
        // queries must begin at slowestHand.
        std::vector<HandResponse> hands(PlayerResponse::fastestHand + 1);
        for (int step = PlayerResponse::slowestHand; step <= PlayerResponse::fastestHand; ++step)
            hands[step] = run.respond(step);
        response.factors.push_back(factor);
        response.hands.push_back(hands);
        response.dashes.push_back(run.dashFromTheCap(factor));
    }
    return response;
}

float PlayerResponse::slowestHandDistance() const
{
    float least = hands.at(0).at(slowestHand).distance;
    for (const std::vector<HandResponse>& setting : hands)
        least = std::min(least, setting.at(slowestHand).distance);
    return least;
}

bool PlayerResponse::speedGrowsWithTheHand() const
{
    for (const std::vector<HandResponse>& setting : hands) {
        // Compares neighbours, from 2 with 3 up to 19 with 20. Equal speeds count as a failure.
        for (int step = slowestHand; step < growsUpTo; ++step) {
            if (!(setting.at(step + 1).speed > setting.at(step).speed))
                return false;
        }
    }
    return true;
}

// Going from 100 to 125 pixels is a step of 0.25, from 100 to 75 one of -0.25. With fewer than two
// settings or an empty range of hands nothing is compared and the result is infinity.
float PlayerResponse::leastStepUpOver(int fromHand, int toHand) const
{
    const float unbounded = std::numeric_limits<float>::infinity();
    float least = unbounded;
    for (size_t s = 1; s < hands.size(); ++s) {
        for (int step = fromHand; step <= toHand; ++step) {
            const float below = hands[s - 1].at(step).distance;
            const float here = hands[s].at(step).distance;
            // Any way beats a fish that does not move at the setting below.
            const float up = below > 0.0f ? here / below - 1.0f : (here > 0.0f ? unbounded : 0.0f);
            least = std::min(least, up);
        }
    }
    return least;
}

namespace {

// The share of its way, in the second or in the flick, that the fish swims
// less far in `after` than in `before`; 0 when it swims no less far.
float lossOf(const HandResponse& before, const HandResponse& after)
{
    float loss = 0.0f;
    for (auto [was, is] :
        { std::pair { before.distance, after.distance }, std::pair { before.flick, after.flick } }) {
        // Skips a way of zero, which cannot shrink and would divide by zero. From 200 to 150
        // pixels is a loss of 0.25; a gain comes out negative and leaves the loss as it was.
        if (was > 0.0f)
            loss = std::max(loss, 1.0f - is / was);
    }
    return loss;
}

} // namespace

float PlayerResponse::mostLossToAHigherSetting() const
{
    // Neighbouring settings are enough: with no loss from one to the next there is none across
    // several.
    float most = 0.0f;
    for (size_t s = 1; s < hands.size(); ++s) {
        for (int step = slowestHand; step <= fastestHand; ++step)
            most = std::max(most, lossOf(hands[s - 1].at(step), hands[s].at(step)));
    }
    return most;
}

float PlayerResponse::mostLossToAFasterHand() const
{
    float most = 0.0f;
    for (const std::vector<HandResponse>& setting : hands) {
        for (int step = slowestHand; step < fastestHand; ++step)
            most = std::max(most, lossOf(setting.at(step), setting.at(step + 1)));
    }
    return most;
}

int PlayerResponse::mostRestFrames() const
{
    // Covers the stop after the steady second; respond() does not keep the frames the flick takes
    // to settle.
    int most = 0;
    for (const std::vector<HandResponse>& setting : hands) {
        for (int step = slowestHand; step <= fastestHand; ++step)
            most = std::max(most, setting.at(step).restFrames);
    }
    return most;
}

std::vector<std::string> samplePlayerFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("config/player", error)) {
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    }
    // Directory iteration has no set order, so the names are sorted.
    std::sort(files.begin(), files.end());
    return files;
}
