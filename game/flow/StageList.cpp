/*
 * Fills the stage list from an XML manifest as its elements arrive, so document order becomes play
 * order. A fish change is tied to a stage only by where it stands, and moving it in the manifest
 * moves the takeover.
 */
#include "game/flow/StageList.h"

#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"
#include "game/fish/GameFiles.h"

namespace {

// Its elements may stand anywhere in the document.
class StageManifestReader : public XmlHandler {
public:
    explicit StageManifestReader(StageList& list)
        : m_list(list)
    {
    }

    void startElement(const std::string& name, const XmlAttributes& a) override
    {
        if (name == "gameInfo") {
            m_list.setVersion(getString(a, "version", "NoVersionInfo"));
        } else if (name == "stage") {
            StageInfo stage;
            stage.name = getString(a, "name", "NO NAME");
            stage.path = gamefiles::stagesFolder + getString(a, "path", "NO NAME");
            stage.mapPos = getVec2(a, "mapPos", Vec2(0.0f, 0.0f));
            m_list.addStage(std::move(stage));
        } else if (name == "fishChange") {
            m_list.addFishChange(getString(a, "name", "NO NAME"));
        }
    }

private:
    StageList& m_list;
};

} // namespace

void StageList::loadManifest(const std::string& path)
{
    StageManifestReader reader(*this);
    readXmlFile(reader, path);
}

void StageList::addStage(StageInfo stage)
{
    stage.index = stageCount() + 1;
    m_stages.push_back(std::move(stage));
}

// The count so far is the 0-based place of the next stage: after three stages a change stores 3,
// while the stage added next gets index 4.
void StageList::addFishChange(const std::string& name) { m_fishChanges.push_back({ name, stageCount() }); }

const FishChange* StageList::findFishChange(const std::string& name) const
{
    // The pointer returned leads into the vector, so a later addFishChange may leave it dangling.
    for (const FishChange& change : m_fishChanges)
        if (change.name == name)
            return &change;
    return nullptr;
}
