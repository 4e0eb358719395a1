// What the game's code names in its data, as the validator checks it: the
// files it opens and the sounds it plays by name, the classes and the map's
// characters, the children each screen's code looks up, and the texts the
// code writes into named texts and splats.
#pragma once

#include "game/flow/StageList.h"

#include <set>
#include <string>
#include <vector>

// The files the game opens by these names, whatever else names them.
inline constexpr const char* filesTheCodeOpens[] = {
    "config\\mainMenu.xml",
    "config\\mapLayout.xml",
    "config\\optionScreen.xml",
    "config\\pauseScreen.xml",
    "config\\HighScore.xml",
    "config\\highScoreEntry.xml",
    "config\\gameWon.xml",
    "config\\missingADPCM.xml",
    "config\\missingMP3.xml",
    "config\\missingBothCodecs.xml",
    "config\\credits.xml",
    "config\\gameHud.xml",
    "config\\gameOver.xml",
    "config\\gameOverContinue.xml",
    "config\\ssUnlock.xml",
    "config\\splats.xml",
    "config\\eatSplats.xml",
    "config\\hudSplats.xml",
    "config\\globalSounds.xml",
    "config\\gameplaySounds.xml",
    "config\\stages\\stageManifest.xml",
    "config\\stages\\ssManifest.xml",
    "config\\toolTips\\funFacts.xml",
    "config\\fish\\Mermaid.xml",
    "config\\fish\\FallingBonus.xml",
    // The effects, spelt as the code spells them.
    "config\\FX\\playerEatBonusFx.xml",
    "config\\FX\\dashFX.xml",
    "config\\FX\\playerEatFishFx.xml",
    "config\\FX\\MineFallFx.xml",
    "config\\FX\\mineFallFx.xml",
    "config\\FX\\mineExplosion.xml",
    "config\\FX\\playerShieldGlow.xml",
    "config\\Fx\\stunnedEffect.xml",
    "config\\fx\\stageClearBubbles.xml",
    "config\\fx\\goldenTrail.xml",
    "config\\fx\\poisonTrailFx.xml",
    "config\\fx\\mermaidSparkles.xml",
    "config\\fx\\oysterChompFx.xml",
    "config\\fx\\oysterPearlFx.xml",
    "config\\fx\\bonusStarFx.xml",
    "config\\fx\\stunnedEatWorldFx.xml",
    "config\\fx\\johnDorySuckFxLR.xml",
    "config\\fx\\johnDorySuckFxRL.xml",
    // Pictures, fonts, music and the sounds loaded without a bank.
    "resources\\splash\\vandrySplash.jpg",
    "resources\\splash\\tavvelSplash.jpg",
    "resources\\menus\\logo.png",
    "resources\\menus\\infoText14.xml",
    "resources\\menus\\map\\checkpointOff.png",
    "resources\\menus\\map\\checkpointChecked.png",
    "resources\\menus\\map\\checkpointHigh.png",
    "resources\\menus\\map\\checkpointOn.png",
    "resources\\HUD\\zorvinFontRed.xml",
    "resources/hud/zorvinFontGreen.xml",
    "resources/hud/zorvinFontWhite.xml",
    "resources\\hud\\textFont.xml",
    "resources\\HUD\\growMeterMarker.png",
    "resources\\HUD\\dangerSign.png",
    "resources\\Hud\\playerBubbleGreen.png",
    "resources\\fx\\BubbleLetterBubble.png",
    "resources\\fx\\stun\\stunBubbleBurst.png",
    "resources\\angler\\stunBubbleBurst.png",
    "resources\\Oyster\\pearl.jpg",
    "resources\\Oyster\\blackPearl.jpg",
    "resources\\bonus\\fishBubble1.png",
    "resources\\music\\menuMusic.wav",
    "resources\\sounds\\playerSpawn.wav",
    "resources/sounds/mouseOver.wav",
    "resources/sounds/mouseDown.wav",
    "resources\\sounds\\oysterPearl.wav",
    "resources\\sounds\\anglerLureLoop.wav",
    "resources/sounds/jdSuckSound.wav",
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

// A screen the game loads, what its code looks up in it and the actions
// each of its buttons may send; a button whose action its screen does not
// handle does nothing.
struct ScreenFile {
    std::string path;
    std::vector<LookedUp> children;
    std::vector<std::string> actions; // sent by at least one button each
    std::set<std::string> handled;
    bool fillsWindow = true; // a popup, whose veil catches every click meant for what lies behind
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
