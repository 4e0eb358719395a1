// The SDL choice box: SDL's message box with one button per entry, left to
// right, the first one Return's default and none for Escape; a box without
// entries gets a lone "Done" button.
#pragma once

#include "host/ChoiceBox.h"

namespace host {

class SdlChoices : public ChoicePresenter {
public:
    std::optional<int> choose(const ChoiceBox& box) override;
};

} // namespace host
