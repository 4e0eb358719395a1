// The files the game opens by name, each spelt once, as the code has always
// spelt it: folders in either case and either slash, since the resolver
// finds a name whatever its case. The data validator (tools/validate) takes
// the names it checks from here.
#pragma once

namespace gamefiles {

// The user files, kept in config\.
inline constexpr const char* options = "config\\gameOptions.xml";
// Being inline, these constants can be included by many source files without clashing definitions.
// Each points at a string literal, which lives as long as the program, so a caller may keep the
// pointer without copying the text.
inline constexpr const char* normalScores = "config\\scoreNormal.dat";
// Normal and timed scores have a file each, so saving one table does not touch the other.
inline constexpr const char* timedScores = "config\\scoreTimed.dat";
inline constexpr const char* foodBank = "config\\foodBank.dat";

// The stage lists, the stages' folder and the menu stage's.
inline constexpr const char* stageManifest = "config\\stages\\stageManifest.xml";
// Lies in the same folder as stageManifest, so only the file name tells the two lists apart.
inline constexpr const char* saverManifest = "config\\stages\\ssManifest.xml";
// Ends in a separator, so a file name can be appended as it is: "a.xml" gives config\stages\a.xml.
// Without it the folder and the name would run together.
inline constexpr const char* stagesFolder = "config\\stages\\";
// Also ends in a separator. The capital S in Stages means that an exact text comparison does not
// find stagesFolder at the start of this path, although both lead to the same folder once case is
// ignored.
inline constexpr const char* menuStageFolder = "config\\Stages\\MenuStage\\";

// Screens and popups.
inline constexpr const char* mainMenuScreen = "config\\mainMenu.xml";
inline constexpr const char* mapScreen = "config\\mapLayout.xml";
inline constexpr const char* optionsScreen = "config\\optionScreen.xml";
inline constexpr const char* pauseScreen = "config\\pauseScreen.xml";
inline constexpr const char* highScoreScreen = "config\\HighScore.xml";
inline constexpr const char* highScoreEntryScreen = "config\\highScoreEntry.xml";
inline constexpr const char* gameWonScreen = "config\\gameWon.xml";
// This screen and the next two split the cases: ADPCM missing, MP3 missing, or both, so that a
// single popup can report two missing codecs.
inline constexpr const char* missingAdpcmScreen = "config\\missingADPCM.xml";
inline constexpr const char* missingMp3Screen = "config\\missingMP3.xml";
inline constexpr const char* missingBothCodecsScreen = "config\\missingBothCodecs.xml";
inline constexpr const char* creditsScreen = "config\\credits.xml";
inline constexpr const char* hudScreen = "config\\gameHud.xml";
inline constexpr const char* gameOverScreen = "config\\gameOver.xml";
inline constexpr const char* gameOverContinueScreen = "config\\gameOverContinue.xml";
inline constexpr const char* saverUnlockScreen = "config\\ssUnlock.xml";

// Splats, sound banks, facts and the fish the stage brings in itself.
inline constexpr const char* scoreSplats = "config\\splats.xml";
inline constexpr const char* eatSplats = "config\\eatSplats.xml";
inline constexpr const char* hudSplats = "config\\hudSplats.xml";
inline constexpr const char* globalSounds = "config\\globalSounds.xml";
inline constexpr const char* gameplaySounds = "config\\gameplaySounds.xml";
inline constexpr const char* funFacts = "config\\toolTips\\funFacts.xml";
inline constexpr const char* mermaidFish = "config\\fish\\Mermaid.xml";
inline constexpr const char* fallingBonusFish = "config\\fish\\FallingBonus.xml";
// An XML description under config, not a wave file like the sounds under resources at the end of
// this list.
inline constexpr const char* defaultAmbience = "config\\sound\\ambience1.xml";

// Effects, spelt as each piece of code spells them.
inline constexpr const char* playerEatBonusFx = "config\\FX\\playerEatBonusFx.xml";
inline constexpr const char* dashFx = "config\\FX\\dashFX.xml";
inline constexpr const char* playerEatFishFx = "config\\FX\\playerEatFishFx.xml";
// The same file as mineFallFx but for the capital M, so an edit to that effect file shows in both
// uses. Compared as plain text the two constants differ; code that keys a table by name must fold
// the case first to see them as one.
inline constexpr const char* playerSpawnFx = "config\\FX\\MineFallFx.xml";
inline constexpr const char* mineFallFx = "config\\FX\\mineFallFx.xml";
inline constexpr const char* mineExplosionFx = "config\\FX\\mineExplosion.xml";
inline constexpr const char* playerShieldGlowFx = "config\\FX\\playerShieldGlow.xml";
// The file name does not follow the constant's name here, nor for several others in this group, so
// search by the path when looking for the uses of a file.
inline constexpr const char* stunnedFx = "config\\Fx\\stunnedEffect.xml";
inline constexpr const char* stageClearBubblesFx = "config\\fx\\stageClearBubbles.xml";
inline constexpr const char* goldenTrailFx = "config\\fx\\goldenTrail.xml";
inline constexpr const char* poisonTrailFx = "config\\fx\\poisonTrailFx.xml";
inline constexpr const char* mermaidSparklesFx = "config\\fx\\mermaidSparkles.xml";
inline constexpr const char* oysterChompFx = "config\\fx\\oysterChompFx.xml";
inline constexpr const char* oysterPearlFx = "config\\fx\\oysterPearlFx.xml";
inline constexpr const char* bonusStarFx = "config\\fx\\bonusStarFx.xml";
inline constexpr const char* stunnedEatWorldFx = "config\\fx\\stunnedEatWorldFx.xml";
// The two directions are separate files: a change to this one must be repeated in the RL file
// below to keep the pair alike.
inline constexpr const char* johnDorySuckFxLR = "config\\fx\\johnDorySuckFxLR.xml";
inline constexpr const char* johnDorySuckFxRL = "config\\fx\\johnDorySuckFxRL.xml";

// Pictures and picture strips (a strip's stem, its frame numbers follow).
inline constexpr const char* publisherSplash = "resources\\splash\\vandrySplash.jpg";
inline constexpr const char* developerSplash = "resources\\splash\\tavvelSplash.jpg";
inline constexpr const char* logo = "resources\\menus\\logo.png";
inline constexpr const char* checkpointOff = "resources\\menus\\map\\checkpointOff.png";
inline constexpr const char* checkpointChecked = "resources\\menus\\map\\checkpointChecked.png";
inline constexpr const char* checkpointHigh = "resources\\menus\\map\\checkpointHigh.png";
inline constexpr const char* checkpointOn = "resources\\menus\\map\\checkpointOn.png";
inline constexpr const char* growMeterMarker = "resources\\HUD\\growMeterMarker.png";
inline constexpr const char* dangerSign = "resources\\HUD\\dangerSign.png";
inline constexpr const char* playerBubble = "resources\\Hud\\playerBubbleGreen.png";
inline constexpr const char* letterBubble = "resources\\fx\\BubbleLetterBubble.png";
inline constexpr const char* stunBurst = "resources\\fx\\stun\\stunBubbleBurst.png";
// Shares its file name with stunBurst but lies in another folder, so the folder part is needed to
// tell the two pictures apart.
inline constexpr const char* anglerLight = "resources\\angler\\stunBubbleBurst.png";
// Both pearls are JPEG files, a format without an alpha channel, so any transparency cannot come
// from the picture file itself.
inline constexpr const char* pearl = "resources\\Oyster\\pearl.jpg";
inline constexpr const char* blackPearl = "resources\\Oyster\\blackPearl.jpg";
// A complete file name, in which the 1 is part of the name; the strips below stop before the
// number.
inline constexpr const char* fishBubblePearl = "resources\\bonus\\fishBubble1.png";
// This stem has no dot at its end, so the frame number comes straight after the word: timeBubble1
// and so on.
inline constexpr const char* timeBubbleStrip = "resources\\bonus\\timeBubble";
// The dot at the end belongs to the stem and the frame number comes after it, as in explode.1;
// dropping it would build names that do not match. The stars strip below works the same way.
inline constexpr const char* mineExplosionStrip = "resources\\mine\\explode.";
inline constexpr const char* stunStarsStrip = "resources\\Fx\\Stun\\stars.";

// Fonts.
inline constexpr const char* infoFont = "resources\\menus\\infoText14.xml";
// The same file as infoFont, written with forward slashes. The two texts are unequal until slashes
// are folded.
inline constexpr const char* factFont = "resources/menus/infoText14.xml";
inline constexpr const char* letterFont = "resources\\HUD\\zorvinFontRed.xml";
// Names the same file as letterFont, differing in the slashes and in the case of HUD, so a change
// to that font reaches both uses.
inline constexpr const char* comboFontRed = "resources/hud/zorvinFontRed.xml";
inline constexpr const char* comboFontGreen = "resources/hud/zorvinFontGreen.xml";
inline constexpr const char* comboFontWhite = "resources/hud/zorvinFontWhite.xml";
inline constexpr const char* hintFont = "resources\\hud\\textFont.xml";

// Music and the sounds loaded without a bank.
inline constexpr const char* menuMusic = "resources\\music\\menuMusic.wav";
inline constexpr const char* playerSpawnSound = "resources\\sounds\\playerSpawn.wav";
// Forward slashes need no escaping in a C++ literal, while each doubled backslash in the other
// paths stands for a single one.
inline constexpr const char* mouseOverSound = "resources/sounds/mouseOver.wav";
inline constexpr const char* mouseDownSound = "resources/sounds/mouseDown.wav";
inline constexpr const char* oysterPearlSound = "resources\\sounds\\oysterPearl.wav";
inline constexpr const char* anglerLureSound = "resources\\sounds\\anglerLureLoop.wav";
inline constexpr const char* johnDorySuckSound = "resources/sounds/jdSuckSound.wav";

} // namespace gamefiles
