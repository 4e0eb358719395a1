// The flow services of a stage with no game behind it (the data tools, the
// fuzz targets, tests of the stage alone): every request does nothing, it is
// never the screen saver, and its session, food bank and fun facts are fresh
// ones of its own. Nothing here loads the bank, so left alone it never
// writes one. A thin game around a stage builds on it (the stage runner).
#pragma once

#include "game/flow/FlowServices.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/GameSession.h"

class NoGameFlow : public FlowServices {
public:
    void addToRootGroup(SceneObject*) override { }
    void showPopup(ScreenLayout*, float) override { }
    void hidePopup(ScreenLayout*, float) override { }
    void pauseGame() override { }
    void nextStage() override { }
    void endGame() override { }
    void slideLogoIn() override { }
    void slideLogoOut() override { }
    bool isSaverMode() const override { return false; }
    void onAction(std::string) override { }
    void showToolTip(ScreenLayout*) override { }
    GameSession& gameSession() override { return m_session; }
    FoodBank& foodBank() override { return m_foodBank; }
    FunFacts& funFacts() override { return m_facts; }

protected:
    GameSession m_session;
    FoodBank m_foodBank;
    FunFacts m_facts;
};
