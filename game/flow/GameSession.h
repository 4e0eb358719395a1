// The game being played: lives, score, continues, the score of the next
// extra life, the time banked between timed stages, and the mode. The game
// application owns one and resets it at every new game.
#pragma once

#include "game/fish/GameServices.h"

class GameSession {
public:
    // Lives 3, score 0, continues 2, next extra life above 6000, no banked
    // time; the mode stays.
    void reset();

    int lives() const { return m_lives; }
    void addLives(int count) { m_lives += count; }
    // In timed mode no life is lost.
    void loseLife();
    // Spends a continue for 3 fresh lives.
    void useContinue();
    // None in timed mode.
    int continuesLeft() const;

    int score() const { return m_score; }
    int nextExtraLife() const { return m_nextExtraLife; }
    // Adds points (a negative sum leaves 0). A score now above the next
    // extra life's, outside timed mode, gives one life, shown on the current
    // stage with its sound; returns whether it did.
    bool addScore(int points);

    GameMode mode() const { return m_mode; }
    void setMode(GameMode mode) { m_mode = mode; }

    float time() const { return m_time; }
    void addTime(float seconds) { m_time += seconds; }
    void setTime(float seconds) { m_time = seconds; }

private:
    int m_lives = 3;
    int m_score = 0;
    int m_continues = 2;
    int m_nextExtraLife = 6000;
    float m_time = 0.0f;
    GameMode m_mode = GameMode::normal;
};
