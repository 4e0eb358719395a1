// The headless choice box: keeps every box shown and gives the answer a
// test set (none: the box cannot be shown).
#pragma once

#include "host/ChoiceBox.h"

#include <vector>

namespace host {

class ScriptedChoices : public ChoicePresenter {
public:
    std::optional<int> choose(const ChoiceBox& box) override
    {
        shown.push_back(box);
        return answer;
    }

    std::optional<int> answer = -1;
    std::vector<ChoiceBox> shown;
};

} // namespace host
