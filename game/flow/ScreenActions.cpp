#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/ui/ScreenLayout.h"

// Mended: menu buttons checked
void requireButtons(const ScreenLayout& screen, const std::string& path, std::span<const char* const> actions)
{
    for (const char* action : actions)
        if (!screen.hasButtonFor(action))
            throw engine::Exception(path + ": missing button \"" + action + "\"");
}
