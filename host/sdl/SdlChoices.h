// The SDL choice box: SDL's message box with one button per entry, left to
// right, the first one Return's default and none for Escape; a box without
// entries gets a lone "Done" button. It is shown from a child process, so
// that SIGTERM, SIGINT or SIGHUP can end it as closing it would.
#pragma once

#include "host/ChoiceBox.h"

namespace host {

class SdlChoices : public ChoicePresenter {
public:
    std::optional<int> choose(const ChoiceBox& box) override;
};

} // namespace host
