// Prints how each sample player file (config\player\*.xml, read from the
// working directory) answers the mouse at the four sensitivities. For a
// steady hand movement of 2 to 120 pixels a frame from rest: the distance the
// fish swims in one second, its speed then, the time it takes to come to
// rest once the hand stops, and its whole way from rest to rest after a
// flick of the hand; then the frames from the speed cap to rest and
// the speed left at the end of a dash from the cap; last, whether the file
// answers as a player expects (support/PlayerResponse.h), as the sample data
// tests require of it. Run it in the build folder: player_response
#include "platform/MemorySurface.h"
#include "support/PlayerResponse.h"
#include "support/StubEngine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int shown[] = { 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60, 70, 80, 100, 120 };

void report(const std::string& path)
{
    using P = PlayerResponse;
    const PlayerResponse r = measurePlayerResponse(path);
    std::printf("%s (maxSpeedX %g, accelRate %g, drag %g, fluidDrag %g)\n", path.c_str(), r.maxSpeedX,
        r.accelRate, r.drag, r.fluidDrag);
    std::printf("  hand     in 1 s: distance, speed, then time to rest; a flick of %d frames: its way, "
                "at the factor\n",
        P::flickFrames);
    std::printf("  px/frame");
    for (float factor : r.factors)
        std::printf("  %-29g", factor);
    std::printf("\n");
    for (int step : shown) {
        std::printf("  %-8d", step);
        for (const std::vector<HandResponse>& setting : r.hands) {
            const HandResponse& h = setting[step];
            std::printf("  %4.0f px %4.0f/s %.2f s %4.0f px", h.distance, h.speed,
                h.restFrames * P::secondsPerFrame, h.flick);
        }
        std::printf("\n");
    }

    std::printf("  factor  cap    cap to rest  after a dash\n");
    for (size_t s = 0; s < r.factors.size(); ++s) {
        const DashResponse& d = r.dashes[s];
        std::printf("  %-6g  %-5.1f  %-11d  %.1f (%.0f %% of the cap)\n", r.factors[s], d.cap, d.capToRest,
            d.speedAfter, 100.0f * d.speedAfter / d.cap);
    }

    const auto yes = [](bool b) { return b ? "yes" : "no"; };
    std::printf("  %d px a frame moves it: %s (%.0f px in 1 s at the least)\n", P::slowestHand,
        yes(r.handMovesTheFish()), r.slowestHandDistance());
    std::printf("  speed grows with the hand's from %d to %d px a frame at every factor: %s\n",
        P::slowestHand, P::growsUpTo, yes(r.speedGrowsWithTheHand()));
    std::printf(
        "  each factor farther in 1 s than the one below at %d to %d px a frame, by %.0f %% or more at %d "
        "to %d: %s (by %.1f %% and %.1f %% at the least)\n",
        P::slowestHand, P::strictlyUpTo, 100.0f * P::leastStepUp, P::leastStepFrom, P::growsUpTo,
        yes(r.settingsInOrder()), 100.0f * r.leastStepUpOver(P::slowestHand, P::strictlyUpTo),
        100.0f * r.leastStepUpOver(P::leastStepFrom, P::growsUpTo));
    std::printf(
        "  at %d to %d px a frame no higher factor swims less far, in 1 s or a flick: %s (%.1f %% less "
        "at the most)\n",
        P::slowestHand, P::fastestHand, yes(r.higherSettingNeverSlower()),
        100.0f * r.mostLossToAHigherSetting());
    std::printf("  at every factor no faster hand swims less far, in 1 s or a flick: %s (%.1f %% less at the "
                "most)\n",
        yes(r.fasterHandNeverSlower()), 100.0f * r.mostLossToAFasterHand());
    std::printf("  at rest within %.1f s of the hand stopping: %s (%.2f s at the most)\n\n",
        P::restWithinFrames * P::secondsPerFrame, yes(r.restsSoon()),
        r.mostRestFrames() * P::secondsPerFrame);
}

} // namespace

int main()
{
    StubEngine engine { MemorySurface::fromFile };
    const std::vector<std::string> files = samplePlayerFiles();
    if (files.empty()) {
        std::fprintf(stderr, "no player files in config/player here: run this in the build folder\n");
        return 1;
    }
    for (const std::string& path : files)
        report(path);
    return 0;
}
