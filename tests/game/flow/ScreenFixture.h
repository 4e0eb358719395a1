// The setting of the stage screen tests: a stage whose clock, time bonus and
// tallies are the test's and whose moves (start, quit, continue, next) are
// written to the flow's record, and flow services that also record the logo
// sliding out.
#pragma once

#include "StageFixture.h"

#include <map>
#include <string>
#include <vector>

class LogoFlow : public RecordingFlow {
public:
    void slideLogoOut() override { calls.push_back("slideLogoOut"); }
};

class ResultsStage : public StageMgr {
public:
    explicit ResultsStage(RecordingFlow& flow)
        : StageMgr(flow)
        , m_calls(flow.calls)
    {
    }

    float clock() const override { return clockLeft; }
    bool timeBonusEarned() const override { return earned; }
    int bonusFishTotal() const override { return bonusTotal; }
    int bonusFishEaten() const override { return bonusEaten; }
    int eatenTotal() const override { return eaten; }
    int bonusEatenTotal() const override { return bonusRow; }
    int foodEatenOfSize(float size) const override
    {
        const auto it = bySize.find(size);
        return it == bySize.end() ? 0 : it->second;
    }
    void startPlay() override { m_calls.push_back("startPlay"); }
    void quitGame() override { m_calls.push_back("quitGame"); }
    void continueGame() override { m_calls.push_back("continueGame"); }
    void nextStage() override { m_calls.push_back("nextStage"); }

    float clockLeft = 0.0f;
    bool earned = false;
    int bonusTotal = 0;
    int bonusEaten = 0;
    int eaten = 0;
    int bonusRow = 0;
    std::map<float, int> bySize;

private:
    std::vector<std::string>& m_calls;
};
