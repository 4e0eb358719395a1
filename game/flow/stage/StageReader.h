// Reads a stage file onto its stage manager: the stage's name, size, type and
// time, the player file and the player's size levels, the fish templates
// with their spawn bands and static spawns, the layouts, sounds, tool-tips
// and bubble jets. The elements are read wherever they stand; everything
// else is ignored, and a missing attribute takes its default.
#pragma once

#include "engine/core/CollisionRect.h"
#include "engine/core/XmlHandler.h"
#include "game/fish/StageServices.h"

#include <memory>
#include <optional>
#include <string_view>

class FishType;
class StageMgr;

class StageReader : public XmlHandler {
public:
    explicit StageReader(StageMgr& target);
    ~StageReader() override;

    void setTarget(StageMgr& target) { m_target = &target; }
    void startElement(const std::string& name, const XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;

    // "left,top,right,bottom"; numbers the text does not give read 0, and a
    // missing attribute gives the cleared rectangle.
    static CollisionRect readRect(const XmlAttributes& attributes, std::string_view name);

    // The type a stage element gives its stage: its "type" keyword, normal
    // without one; none for another text, which leaves the type as it was.
    static std::optional<StageType> stageTypeOf(const XmlAttributes& attributes);

    // Why the last player file read did not load, after its path (as
    // engine::Exception::report gives it); empty when it loaded.
    const std::string& playerFault() const { return m_playerFault; }
    // Why the enemy fish file that stopped the reading did not load, after
    // its path; empty when none stopped it.
    const std::string& enemyFault() const { return m_enemyFault; }

private:
    void readStage(const XmlAttributes& attributes);
    void readPlayerFish(const XmlAttributes& attributes);
    void readSize(const XmlAttributes& attributes);
    void readEnemyFish(const XmlAttributes& attributes);
    void readSpawnInfo(const XmlAttributes& attributes);
    void readStaticSpawn(const XmlAttributes& attributes);
    void readEnvironment(const XmlAttributes& attributes);
    void readMusic(const XmlAttributes& attributes);
    void readToolTip(const XmlAttributes& attributes);
    void readBubbleJet(const XmlAttributes& attributes);

    StageMgr* m_target;
    std::unique_ptr<FishType> m_current; // the template being read
    std::string m_playerFault;
    std::string m_enemyFault;
};
