/*
 * Keeps the running game's counters, where timed mode neither takes lives nor grants them.
 */
#include "game/flow/GameSession.h"

#include "game/fish/StageServices.h"

void GameSession::reset()
{
    m_lives = 3;
    m_score = 0;
    m_continues = 2;
    m_nextExtraLife = 6000;
    m_time = 0.0f;
}

void GameSession::loseLife()
{
    if (m_mode != GameMode::timed)
        --m_lives;
}

void GameSession::useContinue()
{
    --m_continues;
    m_lives = 3;
}

int GameSession::continuesLeft() const { return m_mode == GameMode::timed ? 0 : m_continues; }

bool GameSession::addScore(int points)
{
    m_score += points;
    // The score must pass the threshold: exactly 6000 gives nothing. At 6100 the next one becomes
    // 12000, at 12050 it becomes 24000. One call grants one life at most, however many points it
    // adds.
    if (m_score > m_nextExtraLife && m_mode != GameMode::timed) {
        ++m_lives;
        if (StageServices* stage = currentStage())
            stage->showBonusSplat("Extra Life!");
        playSound("extraLife", 1.0f, 1.0f);
        // Quirk: extra life step by new score
        m_nextExtraLife += m_score < 12000 ? 6000 : 12000;
        return true;
    }
    if (m_score < 0)
        m_score = 0;
    return false;
}
