// The fish files' rules, and the strips each fish class loads.
#include "tools/validate/DataCheckWalker.h"

#include "tools/validate/GameNames.h"

#include "engine/core/Exception.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/core/XmlHandler.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/GameFiles.h"

#include <algorithm>
#include <cstdio>

FishStrips fishStripsOf(const std::string& className, const std::string& path)
{
    // A bubble's stem is the path itself.
    for (const char* png : { "BonusBubbleQuillopFury", "BonusBubbleFreeLife", "BonusBubbleShield",
             "BonusBubbleStun", "BonusBubbleStar" })
        if (className == png)
            return { { path }, true, false };
    if (className == "BonusBubble2X" || className == "BonusBubbleSpeed")
        return { { path }, false, true };
    if (className == "Oyster")
        return { { { path + "open.", 1, 2 } }, false, true };
    if (className == "Mermaid")
        return { { path + "swim\\swim_cycle." }, false, false };
    if (className == "BasicJellyFish")
        return { { path + "jelly." }, false, true };
    // The mine's own strip from 0, and the explosion every mine shows.
    if (className == "Mine")
        return { { { path + "mine", 0 }, { gamefiles::mineExplosionStrip, 1, 1 } }, false, true };
    if (className == "PufferFish")
        return { { path + "swim\\swim_cycle.", { path + "turn\\turn_cycle.", 1, 4 },
                     { path + "eat\\eat_cycle.", 1, 6 }, { path + "puff\\puff_cycle.", 1, 2 } },
            false, true };
    // The player's classes have an idle strip too, the puffer its puff strip.
    const bool player = className == "PlayerFish" || className == "AnglerPlayer"
        || className == "JohnDoryPlayer" || className == "LionPlayer";
    if (player || className == "PlayerPuffer") {
        FishStrips strips { { path + "swim\\swim_cycle.", { path + "turn\\turn_cycle.", 1, 4 },
                                { path + "eat\\eat_cycle.", 1, 6 }, { path + "idle\\idle_cycle.", 1, 1 } },
            false, true };
        if (!player)
            strips.stems.push_back({ path + "Puff\\puff_cycle.", 1, 2 });
        return strips;
    }
    return { { path + "swim\\swim_cycle.", { path + "turn\\turn_cycle.", 1, 4 },
                 { path + "eat\\eat_cycle.", 1, 6 } },
        false, false };
}

// What the fish files under config\fish\ must say beyond naming files that
// load: each is of a registered class with an eaten sound and a menu
// image, and each class gets what its code relies on. One line per fault.
std::vector<std::string> fishFileFaults(const std::string& file, const std::vector<DataElement>& elements)
{
    std::vector<std::string> faults;
    // An element of the name, with the attribute's value when one is given.
    const auto has = [&](const char* name, const char* attribute, const char* value) {
        return std::any_of(elements.begin(), elements.end(), [&](const DataElement& e) {
            if (e.name != name)
                return false;
            if (!attribute)
                return true;
            const auto it = e.attributes.find(attribute);
            return it != e.attributes.end() && it->second == value;
        });
    };
    if (!has("sound", "class", "eaten"))
        faults.push_back("no sound of class \"eaten\"");
    if (!has("menuImage", nullptr, nullptr))
        faults.push_back("no menuImage");
    for (const DataElement& e : elements) {
        if (e.name != "fish")
            continue;
        const auto text = [&](const char* attribute) {
            const auto it = e.attributes.find(attribute);
            return it == e.attributes.end() ? std::string() : it->second;
        };
        const std::string className = text("class");
        if (std::find(fishClassNames.begin(), fishClassNames.end(), className) == fishClassNames.end()) {
            faults.push_back("class \"" + className + "\" is no registered class");
            continue;
        }
        Rect collision(0.0f, 0.0f, 0.0f, 0.0f);
        const bool hasCollision = !text("collision").empty()
            && std::sscanf(text("collision").c_str(), "%f,%f,%f,%f", &collision.left, &collision.top,
                   &collision.right, &collision.bottom)
                == 4;
        const Vec2 school = XmlHandler::getRange(e.attributes, "schoolSize", Vec2(1.0f, 1.0f));
        const auto need = [&](bool ok, const std::string& what) {
            if (!ok)
                faults.push_back(className + " needs " + what);
        };
        if (className == "PufferFish" || className == "AngelFish")
            need(hasCollision, "a collision rectangle");
        if (className == "Mine") {
            need(hasCollision && collision.left == -collision.right && collision.top == -collision.bottom,
                "a collision rectangle centred on its position");
            need(text("spawnType") == "offstageTop", "spawnType offstageTop");
            // A mine leaves play by itself and would stay in its school.
            need(school.x == 1.0f && school.y == 1.0f, "schoolSize (1,1)");
        }
        if (className == "BasicJellyFish")
            need(text("spawnType") == "offstageBottom", "spawnType offstageBottom");
        // The oyster lies in the mid-ground and bites what its opening holds.
        if (className == "Oyster") {
            need(text("layer") == "mg", "layer mg");
            need(!text("hotSpot").empty(), "a hot spot over its opening");
        }
        // She turns by her side of the stage once her head is 80 px inside.
        if (className == "Mermaid") {
            try {
                engine::RefPtr<MemorySurface> frame
                    = MemorySurface::fromFile(text("animPath") + "swim\\swim_cycle.1.jpg");
                need(static_cast<float>(frame->getWidth()) * XmlHandler::getFloat(e.attributes, "scale", 1.0f)
                        > 80.0f,
                    "a swim strip wider than 80 px at its scale");
            } catch (const engine::Exception&) {
                // The strip check reports it.
            }
        }
        if (endsWithNoCase(file, "/fallingbonus.xml") && className.rfind("BonusBubble", 0) != 0)
            faults.push_back("the mermaid's falling bonus is a " + className + ", not a bubble");
        if (className == "SuicideFish")
            need(XmlHandler::getFloat(e.attributes, "size", 0.5f) > 0.1f, "a size above 0.1");
        // The classes that swim in schools, and any file that asks for
        // schools: a range of (1, 2) schools only for the draw 32767.
        if (className == "BrineShrimp" || className == "SoldierFish" || className == "PoisonMinnow"
            || (className != "Mine" && school.y > 1.0f))
            need(school.x >= 2.0f, "a schoolSize of at least 2");
    }
    return faults;
}

bool registered(const std::string& className)
{
    return std::find(fishClassNames.begin(), fishClassNames.end(), className) != fishClassNames.end();
}
