// The stages: what the stage manager and the game need of each stage
// file, the facts, the savers' thresholds and the map's characters.
#include "tools/validate/DataCheckWalker.h"

#include "tools/validate/GameNames.h"

#include "engine/core/XmlHandler.h"
#include "game/fish/GameFiles.h"
#include "game/flow/FoodBank.h"
#include "game/flow/FunFacts.h"
#include "game/flow/StageList.h"
#include "host/Files.h"

#include <algorithm>
#include <iterator>

// Lists the menu stage, then the game's stages, then the savers, the last flagged as menu stages
// like the first. checkStages and checkNames both walk this list, and each call reads the
// manifests anew. checkStages tests each stage file against what the game needs of it, then
// compares the facts, the savers' thresholds and the fish changes with the game's own limits and
// names. A missing manifest adds no folders, and a stage listed twice is checked twice.
std::vector<StageFolder> stageFolders()
{
    // The menu stage's folder ends in a backslash before "\\stage.xml" goes on.
    std::vector<StageFolder> folders { { gamefiles::menuStageFolder, true } };
    for (const auto& [path, menu] :
        { std::pair { gamefiles::stageManifest, false }, std::pair { gamefiles::saverManifest, true } }) {
        const StageList list = readManifest(path);
        for (int i = 0; i < list.stageCount(); ++i)
            folders.push_back({ list.stageAt(i).path, menu });
    }
    return folders;
}

void DataCheck::Walker::checkStages()
{
    for (const StageFolder& stage : stageFolders()) {
        const std::string file = stage.folder + "\\stage.xml";
        const std::vector<DataElement> elements = elementsOf(file);
        if (elements.empty())
            continue; // missing or broken: reported already
        // Gives the first element of that name in file order, or end() when there is none, which
        // callers must test before using it.
        const auto first = [&](const char* name) {
            return std::find_if(
                elements.begin(), elements.end(), [&](const DataElement& e) { return e.name == name; });
        };
        const auto player = first("playerFish");
        // The search for a size starts at the player element, so a size that stands only before it
        // does not count.
        if (player == elements.end())
            m_problems.push_back(file + ": no player file");
        else if (std::none_of(player, elements.end(), [](const DataElement& e) { return e.name == "size"; }))
            m_problems.push_back(file + ": no size level after the player file");
        const auto root = first("stage");
        const bool menuType = root != elements.end() && attributeOf(*root, "type") == "menu";
        if (stage.menu) {
            if (!menuType)
                m_problems.push_back(file + ": not of type \"menu\"");
            // One spawnInfo with a maxCount above 0 is enough; one without the attribute counts as
            // 0.
            if (std::none_of(elements.begin(), elements.end(), [](const DataElement& e) {
                    return e.name == "spawnInfo" && XmlHandler::getInt(e.attributes, "maxCount", 0) > 0;
                }))
                m_problems.push_back(file + ": no fish type with a band of maxCount above 0");
        }
        const auto music = first("music");
        // The attribute has to be present even when it is empty. The next branch may use music
        // because this one has already caught end().
        if (music == elements.end() || !music->attributes.count("ambientSound"))
            m_problems.push_back(file + ": no ambientSound (a WAV file, or \"\" for none)");
        else if (const std::string ambient = attributeOf(*music, "ambientSound");
                 !ambient.empty() && !endsWithNoCase(ambient, ".wav"))
            m_problems.push_back(file + ": ambientSound \"" + ambient + "\" is no WAV file");
        for (const DataElement& e : elements) {
            const std::string path = attributeOf(e, "template");
            if (e.name != "enemyFish" || path.empty())
                continue;
            // The class stands in the template's own file, so that file is read here. A template
            // that yields no elements adds no line at this point.
            for (const DataElement& fish : elementsOf(path))
                if (fish.name == "fish" && !registered(attributeOf(fish, "class")))
                    m_problems.push_back(file + ": template " + path + " is of class \""
                        + attributeOf(fish, "class") + "\", which is not registered");
        }
    }

    const char* const factsFile = gamefiles::funFacts;
    FunFacts facts;
    // The complete screen shows facts 49 and 50 by number.
    if (host::fileExists(factsFile) && facts.load(factsFile) && facts.facts().size() < 51)
        m_problems.push_back(std::string(factsFile) + ": " + std::to_string(facts.facts().size())
            + " facts, fewer than the 51 the game shows");

    // The selection box offers saver i from the points at which the food
    // bank counts it unlocked.
    const StageList savers = readManifest(gamefiles::saverManifest);
    // Entry i is the number of points at which saver i unlocks; the first is there from 0.
    std::vector<std::uint32_t> unlockedFrom { 0 };
    FoodBank bank;
    // The bank gains one point a step, so points matches what it holds. If saversUnlocked first
    // returns 1 at 500 points, 500 becomes entry 1; a jump of two at once adds the same number
    // twice. The search ends at six entries, or past 100000 points if the bank never gets that
    // far.
    for (std::uint32_t points = 0; points <= 100000 && unlockedFrom.size() < 6; ++points, bank.add(1))
        while (bank.saversUnlocked() >= int(unlockedFrom.size()))
            unlockedFrom.push_back(points);
    if (savers.stageCount() != int(unlockedFrom.size()))
        m_problems.push_back("config\\stages\\ssManifest.xml: " + std::to_string(savers.stageCount())
            + " savers, not the food bank's " + std::to_string(unlockedFrom.size()));
    // The shorter length bounds the loop, so neither list is read past its end when the counts
    // differ.
    for (int i = 0; i < std::min(savers.stageCount(), int(unlockedFrom.size())); ++i)
        if (savers.stageAt(i).mapPos.x != float(unlockedFrom[std::size_t(i)]))
            m_problems.push_back("config\\stages\\ssManifest.xml: saver \"" + savers.stageAt(i).name
                + "\" is offered from " + std::to_string(int(savers.stageAt(i).mapPos.x))
                + " points, and the food bank unlocks it at " + std::to_string(unlockedFrom[std::size_t(i)]));

    const StageList game = readManifest(gamefiles::stageManifest);
    std::set<std::string> changes;
    for (const FishChange& change : game.fishChanges()) {
        if (!std::count(std::begin(mapCharacters), std::end(mapCharacters), change.name))
            m_problems.push_back("config\\stages\\stageManifest.xml: fish change \"" + change.name
                + "\" names no character of the map");
        else if (!changes.insert(change.name).second)
            m_problems.push_back(
                "config\\stages\\stageManifest.xml: fish change \"" + change.name + "\" twice");
    }
    // Together with the loop above, this asks for each character exactly once. Changes of Talba,
    // Talba give one line for the repeat and four for Sephi, Mirk, JD and Gundo.
    for (const char* name : mapCharacters)
        if (!changes.count(name))
            m_problems.push_back(
                "config\\stages\\stageManifest.xml: no fish change \"" + std::string(name) + "\"");
}
