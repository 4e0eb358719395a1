/*
 * Turns the XML elements of a stage description into calls on the stage manager. startElement
 * picks a read method by element name, and that method takes its attributes, with defaults, and
 * passes the values on at once. An enemy fish spans several calls: its start element builds a
 * template in m_current, spawnInfo and staticSpawn add to it, and endElement hands it to the
 * stage. Order therefore matters twice: a size needs a player that already exists, and the spawn
 * elements need a template in progress. Faults in player and enemy fish files are kept as text for
 * the caller, and the enemy one is also rethrown.
 */
#include "game/flow/stage/StageReader.h"

#include "engine/core/Exception.h"
#include "engine/core/XmlReader.h"
#include "game/fish/FishType.h"
#include "game/fish/GameFiles.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerFishReader.h"
#include "game/flow/stage/BubbleJet.h"
#include "game/flow/stage/StageMgr.h"
#include "game/flow/stage/StageTooltipList.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The match is exact and case-sensitive. Unknown text quietly becomes normal here, whereas
// stageTypeOf reports it as no type at all.
FishTypeMode fishTypeModeOf(const std::string& text)
{
    if (text == "onlyUneaten")
        return FishTypeMode::onlyUneaten;
    if (text == "uncounted")
        return FishTypeMode::uncounted;
    return FishTypeMode::normal;
}

ToolTipType toolTipTypeOf(const std::string& text)
{
    // A name's position is its enumerator's value, so this order has to follow ToolTipType:
    // "playerGrow" matches at i = 3 and becomes static_cast<ToolTipType>(3). A name added here
    // also needs the loop's limit of 6 raised.
    static const char* const names[]
        = { "levelStart", "fishEaten", "playerKilled", "playerGrow", "danger", "poisoned" };
    for (int i = 0; i < 6; ++i) {
        if (text == names[i])
            return static_cast<ToolTipType>(i);
    }
    // Unknown text ends up with the same type that readToolTip assumes for a missing attribute.
    return ToolTipType::levelStart;
}

} // namespace

StageReader::StageReader(StageMgr& target)
    : m_target(&target)
{
}

// Defined here rather than in the header because destroying m_current needs the complete FishType,
// which the header only forward-declares.
StageReader::~StageReader() = default;

void StageReader::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name == "stage")
        readStage(attributes);
    else if (name == "playerFish")
        readPlayerFish(attributes);
    else if (name == "size")
        readSize(attributes);
    else if (name == "enemyFish")
        readEnemyFish(attributes);
    else if (name == "spawnInfo")
        readSpawnInfo(attributes);
    else if (name == "staticSpawn")
        readStaticSpawn(attributes);
    else if (name == "environment")
        readEnvironment(attributes);
    else if (name == "music")
        readMusic(attributes);
    else if (name == "toolTip")
        readToolTip(attributes);
    else if (name == "bubbleJet")
        readBubbleJet(attributes);
}

void StageReader::endElement(const std::string& name)
{
    // The template is handed over only at its closing tag, when its child elements have already
    // added their spawns. The move gives its ownership to the stage.
    if (name == "enemyFish" && m_current)
        m_target->addFishType(std::move(m_current));
}

CollisionRect StageReader::readRect(const XmlAttributes& attributes, std::string_view name)
{
    CollisionRect rect;
    const auto it = attributes.find(name);
    if (it == attributes.end())
        return rect;
    // The numbers the text does not give read 0.
    float edges[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    // sscanf stops at the first number it cannot read and leaves the remaining edges untouched, so
    // its result need not be checked: "10,20" gives left 10, top 20, right 0 and bottom 0.
    std::sscanf(it->second.c_str(), "%f,%f,%f,%f", &edges[0], &edges[1], &edges[2], &edges[3]);
    rect.setFromRect(Rect(edges[0], edges[1], edges[2], edges[3]));
    return rect;
}

std::optional<StageType> StageReader::stageTypeOf(const XmlAttributes& attributes)
{
    // A missing attribute becomes "normal" and so does set the type. Only text that is present but
    // matches no keyword, such as "Bonus" with a capital, reaches the nullopt below.
    const std::string text = getString(attributes, "type", "normal");
    if (text == "normal")
        return StageType::normal;
    if (text == "timedBonus")
        return StageType::timedBonus;
    if (text == "bonus")
        return StageType::bonus;
    if (text == "survival")
        return StageType::survival;
    if (text == "menu")
        return StageType::menu;
    return std::nullopt;
}

void StageReader::readStage(const XmlAttributes& attributes)
{
    m_target->setFriendlyName(getString(attributes, "friendlyName", "No Name Stage"));
    m_target->setNextStage(
        getString(attributes, "nextStage", "end"), getInt(attributes, "nextLevelAt", 1000));
    m_target->setStageSize(getInt(attributes, "stageWidth", 640), getInt(attributes, "stageHeight", 480));
    // Another text leaves the stage's type as it was.
    if (const std::optional<StageType> type = stageTypeOf(attributes))
        m_target->setStageType(*type);
    m_target->setTimeLimit(getTime(attributes, "time", 0.0f));
}

void StageReader::readPlayerFish(const XmlAttributes& attributes)
{
    // The stage's override, when not empty, wins over the attribute. With neither, the literal
    // "NONE" is passed on as the path to read.
    std::string path = getString(attributes, "config", "NONE");
    if (!m_target->playerFileOverride().empty())
        path = m_target->playerFileOverride();
    // A broken player file leaves the stage with what its reader made, and
    // why it broke for the stage's message should that be no player.
    m_playerFault.clear();
    loadQuietly(
        [&] {
            PlayerFishReader reader(*m_target);
            readXmlFile(reader, path);
        },
        [&](const engine::Exception& error) {
            m_playerFault = error.report();
            // A player made before the fault plays on; the stage's message
            // names the file when there is none.
            return m_target->playerFish() != nullptr;
        });
}

void StageReader::readSize(const XmlAttributes& attributes)
{
    // A size level needs its player; without one it is ignored.
    PlayerFish* player = m_target->playerFish();
    if (!player)
        return;
    player->addSizeLevel(getFloat(attributes, "size", 0.1f), getFloat(attributes, "scale", 10.0f),
        getInt(attributes, "targetScore", 9999));
}

void StageReader::readEnemyFish(const XmlAttributes& attributes)
{
    // A fresh template for each element, so spawns read for an earlier fish cannot carry over into
    // this one.
    m_current = std::make_unique<FishType>();
    m_current->setMode(fishTypeModeOf(getString(attributes, "mode", "normal")));
    // Mended: pool size held to 1000
    const int poolSize = std::clamp(getInt(attributes, "poolSize", 10), 0, FishType::maxPoolSize);
    try {
        // The pool size is already within 0 to maxPoolSize here: a poolSize of -5 in the file
        // arrives as 0.
        m_current->load(getString(attributes, "template", "NO TEMPLATE"), poolSize);
    } catch (const engine::Exception& error) {
        // The text is stored before rethrowing because the exception leaves this reader, and
        // enemyFault() is how the reason can still be asked for afterwards.
        m_enemyFault = error.report();
        throw;
    }
    m_current->setDisplayMenuImage(getBool(attributes, "displayMenuImage", true));
}

void StageReader::readSpawnInfo(const XmlAttributes& attributes)
{
    // Without a template in progress there is nothing to add the band to, so the element is
    // skipped.
    if (!m_current)
        return;
    SpawnBand band;
    band.playerSize = getFloat(attributes, "playerSize", 0.0f);
    band.maxCount = getInt(attributes, "maxCount", 0);
    // The pair carries the shortest wait in x and the longest in y; without the attribute the band
    // respawns after 0 to 5.
    const Vec2 freq = getRange(attributes, "respawnFreq", Vec2(0.0f, 5.0f));
    band.respawnMin = freq.x;
    band.respawnMax = freq.y;
    m_current->addSpawnInfo(band);
}

void StageReader::readStaticSpawn(const XmlAttributes& attributes)
{
    if (!m_current)
        return;
    // The default is the middle of the default 640 by 480 stage.
    const Vec2 pos = getVec2(attributes, "pos", Vec2(320.0f, 240.0f));
    m_current->addStaticSpawn(pos.x, pos.y, getBool(attributes, "doRespawn", false));
}

void StageReader::readEnvironment(const XmlAttributes& attributes)
{
    m_target->setLayoutFiles(getString(attributes, "bgLayout", "NO BACKGROUND"),
        getString(attributes, "fgLayout", ""), getString(attributes, "mgLayout", ""));
}

void StageReader::readMusic(const XmlAttributes& attributes)
{
    m_target->setSoundFiles(getString(attributes, "introSound", ""), getString(attributes, "outroSound", ""),
        getString(attributes, "gameMusic", ""),
        getString(attributes, "ambientSound", gamefiles::defaultAmbience));
}

void StageReader::readToolTip(const XmlAttributes& attributes)
{
    // The result of add is not looked at: a tool-tip it turns down is left out and the reading
    // goes on.
    m_target->toolTips()->add(getString(attributes, "file", "NO FILE"),
        toolTipTypeOf(getString(attributes, "type", "levelStart")), getFloat(attributes, "delay", 0.0f));
}

void StageReader::readBubbleJet(const XmlAttributes& attributes)
{
    // This reference keeps the jet alive while it is filled in and ends with the function, so
    // afterwards the jet depends on the stage's own hold on it.
    engine::RefPtr<BubbleJet> jet = new BubbleJet;
    jet->setStartZone(readRect(attributes, "startZone"));
    jet->setEndZone(readRect(attributes, "endZone"));
    jet->setZoneGrowTime(getFloat(attributes, "zoneGrowTime", 1.0f));
    jet->setOnDuration(getRange(attributes, "onDuration", Vec2(1.0f, 2.0f)));
    jet->setOffDelay(getRange(attributes, "offDelay", Vec2(2.0f, 4.0f)));
    jet->setForce(getVec2(attributes, "force", Vec2(0.0f, 200.0f)));
    jet->setEffectFile(getString(attributes, "effect", ""));
    jet->setEffectPos(getVec2(attributes, "effectPos", Vec2(0.0f, 0.0f)));
    jet->setSound(getString(attributes, "sound", ""));
    jet->setTurnOffWait(getFloat(attributes, "turnOffWait", 0.0f));
    m_target->addBubbleJet(jet.get());
}
