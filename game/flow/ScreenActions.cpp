#include "game/flow/ScreenActions.h"

#include "engine/core/Exception.h"
#include "engine/ui/ScreenLayout.h"

// Mended: menu buttons checked
void requireButtons(const ScreenLayout& screen, const std::string& path, std::span<const char* const> actions)
{
    for (const char* action : actions) {
        if (screen.hasButtonFor(action))
            continue;
        std::string told = path + ": missing button \"" + action + "\"";
        // Mended: layouts name the image that failed
        // The image is what the player can mend.
        if (!screen.imageFault().empty())
            told = screen.imageFault() + " (" + told + ")";
        throw engine::Exception(told);
    }
}
