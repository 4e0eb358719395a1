#include "support/FakeStage.h"

#include "engine/core/UpdateContext.h"
#include "game/fish/FishBase.h"
#include "game/fish/FishPairs.h"
#include "game/fish/School.h"

#include <algorithm>

FakeStage::FakeStage()
{
    m_root->addChild(m_hudOffset.get());
    m_hudOffset->addChild(m_playGroup.get());
    for (Group* group : { m_fishBg.get(), m_fishMg.get(), m_midGround.get(), m_behind.get() })
        m_playGroup->addChild(group);
    m_playGroup->addChild(m_player.get());
    m_playGroup->addChild(m_inFront.get());
    m_playGroup->addChild(m_fishFg.get());
    m_playGroup->addChild(m_top.get());
    m_fishList.push_back(m_player.get());
    m_player->AddToPlay();
}

FakeStage::~FakeStage()
{
    for (School* school : m_schools)
        delete school;
}

Vec2 FakeStage::worldToScreen(float x, float y) const
{
    return Vec2(x - m_cameraX, y - m_cameraY + m_hudHeight);
}

Vec2 FakeStage::screenToWorld(float x, float y) const { return Vec2(x + m_cameraX, y + m_cameraY); }

Vec2 FakeStage::parallaxPosition(float x, float y, int layer) const
{
    const float share = layer == 1 ? 0.4f : layer == 2 ? 0.7f : 0.0f;
    return Vec2(x - share * m_cameraX, y);
}

bool FakeStage::inView(const SceneObject* object) const
{
    return object->getBounds().intersects(Rect(m_cameraX, m_cameraY,
        m_cameraX + static_cast<float>(m_viewWidth), m_cameraY + static_cast<float>(m_viewHeight)));
}

bool FakeStage::inStageBounds(const SceneObject* object) const
{
    return object->getBounds().intersects(
        Rect(0.0f, 0.0f, static_cast<float>(m_stageWidth), static_cast<float>(m_stageHeight)));
}

void FakeStage::addFish(FishBase* fish, FishLayer layer)
{
    m_fishList.push_back(fish);
    fishGroup(layer).addChild(fish);
}

Group& FakeStage::fishGroup(FishLayer layer) const
{
    return layer == FishLayer::fg ? *m_fishFg : layer == FishLayer::mg ? *m_fishMg : *m_fishBg;
}

void FakeStage::removeSchool(School* school)
{
    const auto gone = std::remove(m_schools.begin(), m_schools.end(), school);
    if (gone == m_schools.end())
        return;
    m_schools.erase(gone, m_schools.end());
    delete school;
    ++m_schoolsFreed;
}

void FakeStage::setStageSize(int width, int height)
{
    m_stageWidth = width;
    m_stageHeight = height;
}

void FakeStage::setViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

void FakeStage::setCamera(float x, float y)
{
    m_cameraX = x;
    m_cameraY = y;
    m_playGroup->setPosition(-x, -y);
}

void FakeStage::setHudHeight(float height)
{
    m_hudHeight = height;
    m_hudOffset->setPosition(0.0f, height);
}

void FakeStage::removePlayer()
{
    std::erase(m_fishList, m_current);
    m_playGroup->removeChild(m_current);
    m_hasPlayer = false;
}

bool FakeStage::isFrozen() const
{
    return stageState == StageState::startScreen || stageState == StageState::loading
        || stageState == StageState::paused || stageState == StageState::completeScreen;
}

void FakeStage::setPlayerFish(PlayerFish* player)
{
    engine::RefPtr<PlayerFish> keep(player);
    removePlayer();
    // The groups in front of the player go back on top of it.
    for (Group* group : { m_inFront.get(), m_fishFg.get(), m_top.get() })
        m_playGroup->removeChild(group);
    player->setName("PlayerFish");
    m_playGroup->addChild(player);
    for (Group* group : { m_inFront.get(), m_fishFg.get(), m_top.get() })
        m_playGroup->addChild(group);
    m_fishList.insert(m_fishList.begin(), player);
    m_handedPlayer = player;
    m_current = player;
    m_hasPlayer = true;
}

void FakeStage::endScoreSplats()
{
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
    resolveFishPairs(*this, [](FishBase*) {});
    for (std::size_t i = 0; i < m_schools.size(); ++i)
        m_schools[i]->updateWanderTarget(context);
    m_root->update(context);

    std::vector<FishBase*> gone;
    std::erase_if(m_fishList, [&](FishBase* fish) {
        if (fish->isInPlay())
            return false;
        gone.push_back(fish);
        return true;
    });
    for (FishBase* fish : gone) {
        for (Group* group : { m_fishFg.get(), m_fishMg.get(), m_fishBg.get() })
            group->removeChild(fish);
    }
    if (!gone.empty()) {
        for (const auto& type : m_types)
            type->countFish();
    }

    PlayerFish* player = playerFish();
    if (!player || player->getState() == PlayerFishState::Fury)
        return;
    for (const auto& type : m_types)
        type->update(context, *this);
}
