// The popup that shows a high-score table: the normal table with the food
// bank's total and rank, or the time-attack table, ten rows of rank, name
// and score, each row hidden while the table has no entry for it.
#pragma once

#include "engine/ui/ScreenLayout.h"

class FoodBank;
class ScoreTable;

class HighScoreScreen : public ScreenLayout {
public:
    // The game keeps the food bank, and the tables it is given, for as long
    // as the screen lives.
    explicit HighScoreScreen(const FoodBank& foodBank);

    // Keeps both tables and shows the normal one, without filling the texts.
    virtual void setTables(const ScoreTable& normal, const ScoreTable& timed);
    // Fills the texts from the table on show; nothing before setTables.
    virtual void refresh();
    // Shows the time-attack table or the normal one, then refreshes.
    virtual void showTable(bool timed);
    // Shows the other table, then refreshes; the next and previous pages
    // both come here.
    virtual void toggleTable();

    bool showsTimed() const { return m_showsTimed; }

    static constexpr int rows = 10;

private:
    void setText(const std::string& name, const std::string& text) const;

    const FoodBank& m_foodBank;
    const ScoreTable* m_normal = nullptr;
    const ScoreTable* m_timed = nullptr;
    bool m_showsTimed = false;
};
