#include "game/flow/saver/SaverSelectDialog.h"

#include <climits>

namespace {

// A threshold as the status line prints it: truncated, and the system's
// one answer for what no int holds.
int truncatedThreshold(float x)
{
    if (!(x > -2147483904.0f && x < 2147483648.0f))
        return INT_MIN;
    return static_cast<int>(x);
}

} // namespace

SaverSelectDialog::SaverSelectDialog(const StageList& savers, const FoodBank& bank)
    : m_unlocked(bank.saversUnlocked())
{
    // The points compare as an unsigned number with each threshold; the
    // list stops at the first saver not reached.
    const float points = static_cast<float>(bank.points());
    int reached = 0;
    while (reached < savers.stageCount() && points >= savers.stageAt(reached).mapPos.x)
        m_entries.push_back(savers.stageAt(reached++).name);
    if (reached < savers.stageCount())
        m_status = "Next saver at: " + std::to_string(truncatedThreshold(savers.stageAt(reached).mapPos.x))
            + " Food Bank points";
    else
        m_status = "All savers unlocked!";
    // Quirk: dialog preselects the first saver
    if (!m_entries.empty())
        m_selection = 0;
}

int SaverSelectDialog::doneChoice() const
{
    // Quirk: two saver unlock rules
    // The list follows the manifest's thresholds, the choice the bank's.
    if (m_selection < 0 || m_selection > m_unlocked)
        return m_unlocked;
    return m_selection;
}

host::ChoiceBox SaverSelectDialog::box() const
{
    return host::ChoiceBox { caption, std::string(message) + "\n\n" + m_status, m_entries };
}

void SaverSelectDialog::answer(int picked)
{
    if (picked >= 0 && picked < static_cast<int>(m_entries.size()))
        m_selection = picked;
}
