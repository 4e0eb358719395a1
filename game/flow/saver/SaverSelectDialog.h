// The screen-saver selection dialog's logic, apart from how it is shown:
// the savers the food bank has reached are listed in manifest order, a
// status line names the next threshold, and Done turns the selection into
// the saver choice written to the registry.
#pragma once

#include "game/flow/FoodBank.h"
#include "game/flow/StageList.h"
#include "host/ChoiceBox.h"

#include <string>
#include <vector>

class SaverSelectDialog {
public:
    static constexpr const char* caption = "Quillop Zorvin Screen Saver";
    static constexpr const char* message = "The following screen savers are unlocked.\nUnlock more screen "
                                           "savers by earning Food Bank points in the game!";

    // Lists the savers and preselects the first.
    SaverSelectDialog(const StageList& savers, const FoodBank& bank);

    const std::vector<std::string>& entries() const { return m_entries; }
    const std::string& status() const { return m_status; }
    // The listed entry selected, -1 for none.
    int selection() const { return m_selection; }
    void select(int entry) { m_selection = entry; }
    // The saver choice Done writes: the selection, or the bank's unlock
    // limit when there is none or it lies above that limit.
    int doneChoice() const;

    // What the choice box shows: the message, a blank line and the status,
    // one button per listed entry.
    host::ChoiceBox box() const;
    // Applies the box's answer: a picked entry is selected; a box closed
    // without a pick keeps the preselected one.
    void answer(int picked);

private:
    std::vector<std::string> m_entries;
    std::string m_status;
    int m_selection = -1;
    int m_unlocked = 0;
};
