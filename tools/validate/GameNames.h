// What the game's code names in its data, as the validator checks it: the
// files it opens and the sounds it plays by name, the classes and the map's
// characters, the children each screen's code looks up, and the texts the
// code writes into named texts and splats.
#pragma once

#include "game/fish/GameFiles.h"
#include "game/flow/ScreenActions.h"
#include "game/flow/StageList.h"

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

// The files the game opens by these names, whatever else names them.
inline constexpr const char* filesTheCodeOpens[] = {
    gamefiles::mainMenuScreen,
    gamefiles::mapScreen,
    gamefiles::optionsScreen,
    gamefiles::pauseScreen,
    gamefiles::highScoreScreen,
    gamefiles::highScoreEntryScreen,
    gamefiles::gameWonScreen,
    gamefiles::missingAdpcmScreen,
    gamefiles::missingMp3Screen,
    gamefiles::missingBothCodecsScreen,
    gamefiles::creditsScreen,
    gamefiles::hudScreen,
    gamefiles::gameOverScreen,
    gamefiles::gameOverContinueScreen,
    gamefiles::saverUnlockScreen,
    gamefiles::scoreSplats,
    gamefiles::eatSplats,
    gamefiles::hudSplats,
    gamefiles::globalSounds,
    gamefiles::gameplaySounds,
    gamefiles::stageManifest,
    gamefiles::saverManifest,
    gamefiles::funFacts,
    gamefiles::mermaidFish,
    gamefiles::fallingBonusFish,
    // The effects, spelt as the code spells them.
    gamefiles::playerEatBonusFx,
    gamefiles::dashFx,
    gamefiles::playerEatFishFx,
    gamefiles::playerSpawnFx,
    gamefiles::mineFallFx,
    gamefiles::mineExplosionFx,
    gamefiles::playerShieldGlowFx,
    gamefiles::stunnedFx,
    gamefiles::stageClearBubblesFx,
    gamefiles::goldenTrailFx,
    gamefiles::poisonTrailFx,
    gamefiles::mermaidSparklesFx,
    gamefiles::oysterChompFx,
    gamefiles::oysterPearlFx,
    gamefiles::bonusStarFx,
    gamefiles::stunnedEatWorldFx,
    gamefiles::johnDorySuckFxLR,
    gamefiles::johnDorySuckFxRL,
    // Pictures, fonts, music and the sounds loaded without a bank.
    gamefiles::publisherSplash,
    gamefiles::developerSplash,
    gamefiles::logo,
    gamefiles::infoFont,
    gamefiles::checkpointOff,
    gamefiles::checkpointChecked,
    gamefiles::checkpointHigh,
    gamefiles::checkpointOn,
    gamefiles::letterFont,
    gamefiles::comboFontGreen,
    gamefiles::comboFontWhite,
    gamefiles::hintFont,
    gamefiles::growMeterMarker,
    gamefiles::dangerSign,
    gamefiles::playerBubble,
    gamefiles::letterBubble,
    gamefiles::stunBurst,
    gamefiles::anglerLight,
    gamefiles::pearl,
    gamefiles::blackPearl,
    gamefiles::fishBubblePearl,
    gamefiles::menuMusic,
    gamefiles::playerSpawnSound,
    gamefiles::mouseOverSound,
    gamefiles::mouseDownSound,
    gamefiles::oysterPearlSound,
    gamefiles::anglerLureSound,
    gamefiles::johnDorySuckSound,
};

// The bank names the code plays; the bites, one for each size level, come
// on top.
inline constexpr const char* soundsTheCodePlays[] = { "dangerSound", "doubleZorvinVox", "extraLife",
    "furyEnd", "furyStart", "gameOver", "mermaid", "mineExplode", "mouseOver", "oysterBite", "playerDash",
    "playerDie", "playerGrow", "playerLostShield", "playerPoisoned", "playerSpawn", "playerSpeedDown",
    "playerSpeedUp", "playerStunned", "pufferBounce", "schoolBonus", "stageClear", "starPickup", "stunBubble",
    "timerWarning", "zorvinChime", "zorvinVox" };

// The player's classes, which the fish react to by name.
inline constexpr const char* playerClasses[]
    = { "PlayerFish", "LionPlayer", "AnglerPlayer", "JohnDoryPlayer", "PlayerPuffer" };

// The characters of the map, each taking over at a fish change.
inline constexpr const char* mapCharacters[] = { "Sephi", "Talba", "Mirk", "JD", "Gundo" };

// The manifest's entries up to any fault in it (the validator reports a
// file that does not parse); none when the file is missing.
StageList readManifest(const std::string& path);

// What a screen's code looks up in its file: a text it writes, a group it
// shows, hides or fills (a fade container, as every group element makes),
// a button or a check box it drives, or any object it only shows and hides.
enum class Holds { text, group, button, checkBox, shown };

struct LookedUp {
    std::string name;
    Holds kind;
};

// Opens the screen as the game does (loads it, sets it in each way it waits
// and checks the buttons it cannot do without there), throwing as the game
// does.
using ScreenOpening = std::function<void(const std::string& path, std::span<const char* const> actions)>;

// A screen the game loads, what its code looks up in it, the actions it
// cannot do without and those each of its buttons may send; a button whose
// action its screen does not handle does nothing.
struct ScreenFile {
    std::string path;
    std::vector<LookedUp> children;
    std::span<const char* const> actions; // sent by a button a player can click each
    std::set<std::string> handled;
    bool fillsWindow = true; // a popup, whose veil catches every click meant for what lies behind
    // Most of the game's screens: a plain layout, waiting as loaded.
    ScreenOpening open
        = [](const std::string& path, std::span<const char* const> actions) { openLayout(path, actions); };
};

// The stage screens of the game's manifest and its stages, the heads-up
// display, the game's menus and its popups.
std::vector<ScreenFile> gameScreenFiles();

// A text the code writes into the named text or splat of a file, or draws
// in a font file itself (no label).
struct CodeText {
    std::string file;
    std::string label;
    std::vector<std::string> texts;
};

// Every such text, at its longest where the game fills in a number.
std::vector<CodeText> codeTexts();
