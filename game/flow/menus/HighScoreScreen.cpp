/*
 * Fills the layout's named children from one of two score tables. setTables has to come first,
 * since refresh returns at once while no table is held, and it leaves the filling to a later
 * refresh. showTable and toggleTable change the m_showsTimed flag and then go through refresh,
 * which picks the table, heading and food bank group by it.
 */
#include "game/flow/menus/HighScoreScreen.h"

#include "engine/ui/TextLabel.h"
#include "game/flow/FoodBank.h"
#include "game/flow/ScoreTable.h"

HighScoreScreen::HighScoreScreen(const FoodBank& foodBank)
    : m_foodBank(foodBank)
{
}

void HighScoreScreen::setTables(const ScoreTable& normal, const ScoreTable& timed)
{
    // Only the addresses are kept, so a later refresh reads the tables' current entries.
    m_normal = &normal;
    m_timed = &timed;
    m_showsTimed = false;
}

void HighScoreScreen::showTable(bool timed)
{
    m_showsTimed = timed;
    refresh();
}

void HighScoreScreen::toggleTable() { showTable(!m_showsTimed); }

void HighScoreScreen::refresh()
{
    const ScoreTable* table = m_showsTimed ? m_timed : m_normal;
    if (!table)
        return;
    setText("modeText", m_showsTimed ? "Time Attack" : "Normal Mode");
    showChild("foodBankGrp", !m_showsTimed);
    if (!m_showsTimed) {
        if (auto* total = find<TextLabel>("foodBankTotal"))
            total->setPaddedNumber(m_foodBank.points(), 1);
        setText("foodBankRank", m_foodBank.rankTitle());
    }
    // Child names count from 0 and ranks from 1: with three entries, scoreRank0 to scoreRank2 read
    // "1." to "3.", and rows 3 to 9 are hidden.
    for (int row = 0; row < rows; ++row) {
        const std::string index = std::to_string(row);
        const bool shown = row < table->count();
        if (shown) {
            setText("scoreRank" + index, std::to_string(row + 1) + ".");
            setText("scoreName" + index, table->nameAt(row));
            // Quirk: scores shown signed
            if (auto* score = find<TextLabel>("score" + index))
                score->setNumber(int(std::uint32_t(table->scoreAt(row))));
        }
        for (const char* name : { "scoreRank", "scoreName", "score" })
            showChild(name + index, shown);
    }
}

// Mended: high-score children checked
// A child the layout lacks, or holds as another kind, is skipped.
void HighScoreScreen::setText(const std::string& name, const std::string& text) const
{
    if (auto* label = find<TextLabel>(name))
        label->setText(text);
}
