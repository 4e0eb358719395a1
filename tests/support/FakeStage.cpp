/*
 * Runs fish on a real playfield while stage events are only recorded for the test to read. The
 * constructor builds the drawing order, and swapping the player rebuilds the part of it that lies
 * in front. Whether there is a player hangs on one flag, which the score splats and the spawners
 * both consult through playerFish().
 */
#include "support/FakeStage.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/FishBase.h"

#include <algorithm>

FakeStage::FakeStage()
{
    m_root->addChild(m_field.hudOffsetGroup());
    Group* play = m_field.playGroup();
    for (Group* group :
        { &fishGroup(FishLayer::bg), &fishGroup(FishLayer::mg), m_midGround.get(), m_behind.get() })
        play->addChild(group);
    play->addChild(m_player.get());
    play->addChild(m_inFront.get());
    play->addChild(&fishGroup(FishLayer::fg));
    play->addChild(m_top.get());
    m_field.putFirst(m_player.get());
    m_player->AddToPlay();
}

void FakeStage::removeSchool(School* school)
{
    if (m_field.removeSchool(school))
        ++m_schoolsFreed;
}

void FakeStage::removePlayer()
{
    // m_current keeps its value; the cleared m_hasPlayer is what makes playerFish() answer null.
    m_field.removeFromList(m_current);
    m_field.playGroup()->removeChild(m_current);
    m_hasPlayer = false;
}

bool FakeStage::isFrozen() const
{
    return stageState == StageState::startScreen || stageState == StageState::loading
        || stageState == StageState::paused || stageState == StageState::completeScreen;
}

void FakeStage::setPlayerFish(PlayerFish* player)
{
    // Holds the new player through the swap, before the play group and m_handedPlayer take their
    // own references.
    engine::RefPtr<PlayerFish> keep(player);
    removePlayer();
    // The groups in front of the player go back on top of it.
    Group* play = m_field.playGroup();
    Group* const front[] = { m_inFront.get(), &fishGroup(FishLayer::fg), m_top.get() };
    for (Group* group : front)
        play->removeChild(group);
    player->setName("PlayerFish");
    play->addChild(player);
    for (Group* group : front)
        play->addChild(group);
    m_field.putFirst(player);
    m_handedPlayer = player;
    m_current = player;
    m_hasPlayer = true;
}

void FakeStage::endScoreSplats()
{
    // The index outlives the call, so no splat pays twice: with two ended and three shown, only
    // the third counts. One that ends without a player is passed over for good.
    for (; m_splatsEnded < scoreSplats.size(); ++m_splatsEnded) {
        if (PlayerFish* player = playerFish())
            player->addScore(scoreSplats[m_splatsEnded]);
    }
}

int FakeStage::count(const std::string& name) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

FishType& FakeStage::addFishType(std::unique_ptr<FishType> type)
{
    m_types.push_back(std::move(type));
    return *m_types.back();
}

void FakeStage::frame(float dt)
{
    UpdateContext context;
    context.dt = dt;
    m_field.resolvePairs([](FishBase*) {});
    m_field.updateSchoolTargets(context);
    m_root->update(context);
    m_field.purgeOutOfPlay();

    // Without a player, or during Fury, the frame ends before any template's spawner runs.
    PlayerFish* player = playerFish();
    if (!player || player->getState() == PlayerFishState::Fury)
        return;
    for (const auto& type : m_types)
        type->update(context, *this);
}
