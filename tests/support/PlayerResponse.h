// How a player file answers the mouse at each sensitivity, and whether it
// answers as a player expects. The fish swims on a fake stage far from
// every edge at 30 frames a second, steered by a hand moved a whole number
// of pixels every frame. player_response prints it; the sample data tests
// hold every sample player file to it. The caller provides the engine
// (images are loaded through it).
#pragma once

#include <string>
#include <vector>

// One second of a steady hand from rest, and the stop after it; and a
// flick of the hand from rest, the fish's whole way until it rests again.
struct HandResponse {
    float distance = 0.0f; // swum in the second, in pixels
    float speed = 0.0f; // at its end, in pixels a second
    int restFrames = 0; // from the hand stopping until the fish is at rest
    float flick = 0.0f; // swum from rest to rest, in pixels
};

// A dash from the speed cap with the hand still.
struct DashResponse {
    float cap = 0.0f; // the speed cap, in pixels a second
    int capToRest = 0; // frames from the cap to rest without a dash
    float speedAfter = 0.0f; // the speed when the dash ends
};

struct PlayerResponse {
    static constexpr float secondsPerFrame = 1.0f / 30.0f;
    // The hands measured, in pixels a frame: up to a flick of 3,600 px a
    // second, as a player runs from a predator.
    static constexpr int slowestHand = 2;
    static constexpr int fastestHand = 120;
    // A flick moves the hand for this many frames.
    static constexpr int flickFrames = 20;
    // What a player expects: the slowest hand moves the fish; up to
    // growsUpTo a faster hand gives a faster fish; every higher setting
    // takes it farther in a second at every hand up to strictlyUpTo, by at
    // least leastStepUp from leastStepFrom to growsUpTo; at no hand does a
    // higher setting, nor at any setting a faster hand, take the fish less
    // far, in the second or in the flick (as far where the speed cap or the
    // drag holds it); and it comes to rest within restWithinFrames of the
    // hand stopping.
    static constexpr int growsUpTo = 20;
    static constexpr int strictlyUpTo = 40;
    static constexpr int leastStepFrom = 5;
    static constexpr float leastStepUp = 0.05f;
    static constexpr int restWithinFrames = 21; // 0.7 s

    float maxSpeedX = 0.0f;
    float accelRate = 0.0f;
    float drag = 0.0f;
    float fluidDrag = 0.0f;
    // By sensitivity, lowest first.
    std::vector<float> factors;
    // hands[setting][hand pixels], from slowestHand to fastestHand.
    std::vector<std::vector<HandResponse>> hands;
    std::vector<DashResponse> dashes;

    // The least distance the slowest hand gives at any setting.
    float slowestHandDistance() const;
    // Whether the speed after one second grows with the hand at every
    // setting, from the slowest hand to growsUpTo.
    bool speedGrowsWithTheHand() const;
    // The least share by which a setting's distance in one second exceeds
    // the one below it, over the hands from `fromHand` to `toHand`
    // (negative when a higher setting swims less far).
    float leastStepUpOver(int fromHand, int toHand) const;
    // The largest share of its way, in the second or in the flick, that the
    // fish loses to the setting above at the same hand, or to the next
    // faster hand at the same setting, over every hand measured; 0 when it
    // never swims less far.
    float mostLossToAHigherSetting() const;
    float mostLossToAFasterHand() const;
    // The most frames any hand leaves the fish moving after it stops.
    int mostRestFrames() const;

    bool handMovesTheFish() const { return slowestHandDistance() > 0.0f; }
    bool settingsInOrder() const
    {
        return leastStepUpOver(slowestHand, strictlyUpTo) > 0.0f
            && leastStepUpOver(leastStepFrom, growsUpTo) >= leastStepUp;
    }
    bool higherSettingNeverSlower() const { return mostLossToAHigherSetting() <= 0.0f; }
    bool fasterHandNeverSlower() const { return mostLossToAFasterHand() <= 0.0f; }
    bool restsSoon() const { return mostRestFrames() <= restWithinFrames; }
    bool answersAsExpected() const
    {
        return handMovesTheFish() && speedGrowsWithTheHand() && settingsInOrder()
            && higherSettingNeverSlower() && fasterHandNeverSlower() && restsSoon();
    }
};

// Reads the player file at `path` with the game's player-file reader and
// measures it at every sensitivity of the options.
PlayerResponse measurePlayerResponse(const std::string& path);

// The sample player files of the working directory (config/player/*.xml),
// in name order.
std::vector<std::string> samplePlayerFiles();
