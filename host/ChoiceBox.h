// The choice box service: a small modal box that lists entries as buttons
// and lets the user pick one, in place of a dialog resource.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct ChoiceBox {
    std::string caption;
    std::string message;
    // One button each, in order; the first is the default.
    std::vector<std::string> entries;
};

class ChoicePresenter {
public:
    virtual ~ChoicePresenter() = default;
    // Shows the box until it is answered: the index of the entry picked, -1
    // when the box was closed without a pick (or had no entries); none when
    // it could not be shown at all.
    virtual std::optional<int> choose(const ChoiceBox& box) = 0;
};

} // namespace host
