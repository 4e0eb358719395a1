// What fish ask of the game around the stage: the current stage, the game
// mode, the sound bank and playing a sound, the session's lives and score,
// and the options the player fish reads. The game application installs its
// services at start-up; a test installs its own.
#pragma once

#include <string>

class SoundBank;
class StageServices;

// The mode of the game session.
enum class GameMode : int { normal = 0, timed = 1 };
inline constexpr GameMode gameModes[] = { GameMode::normal, GameMode::timed };

class GameServices {
public:
    virtual ~GameServices() = default;

    // The game stage while one is played, otherwise the menu stage; none
    // before the first stage exists.
    virtual StageServices* currentStage() const = 0;
    virtual GameMode gameMode() const = 0;
    // None without sound.
    virtual SoundBank* soundBank() const = 0;
    virtual void playSound(const std::string& name, float volume, float pitch) = 0;

    // The game session.
    virtual int lives() const = 0;
    virtual void loseLife() = 0;
    virtual void addScore(int points) = 0;
    virtual void addLives(int count) = 0;
    // The options: the mouse sensitivity's speed factor (0.8, 1.1, 1.3 or
    // 1.55), and whether tool-tips show.
    virtual float mouseSpeedFactor() const = 0;
    virtual bool toolTipsOn() const = 0;
};

// The installed services, or none; installing none uninstalls them. The
// caller keeps ownership.
GameServices* gameServices();
void setGameServices(GameServices* services);

// Through the installed services: none without them, or no sound.
StageServices* currentStage();
void playSound(const std::string& name, float volume, float pitch);
