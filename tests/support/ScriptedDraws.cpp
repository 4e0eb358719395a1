/*
 * Runs a body with hooks on the random source and on file paths, then compares the number of draws
 * with the script's length. The hooks refer to local variables here, so they must be gone before
 * the function returns.
 */
#include "support/ScriptedDraws.h"

#include "support/TempDir.h"

#include "host/CRuntime.h"
#include "host/Files.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

// Whether a path in the game's form lies in the effects folder, whatever the
// separators and letter case.
bool isEffectFile(std::string_view path)
{
    std::string folded(path);
    // Folds "Config\FX\Foam.xml" to "config/fx/foam.xml", so one search covers every spelling.
    std::transform(folded.begin(), folded.end(), folded.begin(),
        [](unsigned char c) { return c == '\\' ? '/' : static_cast<char>(std::tolower(c)); });
    return folded.find("config/fx/") != std::string::npos;
}

// Removes the hooks however the body ends.
struct Hooks {
    ~Hooks()
    {
        host::setRandSource({});
        host::setPathHook({});
    }
};

} // namespace

std::string scriptedDraws(
    const std::string& call, const std::vector<int>& draws, const std::function<void()>& body)
{
    TempDir dir;
    const std::string emptyEffect = dir.write("empty.xml", "<particleSystem/>\n");
    std::size_t drawn = 0;
    {
        // Declared before the hooks are set, so they are cleared even when body throws.
        Hooks hooks;
        // Draws past the script still count, so the message can tell how many there were.
        host::setRandSource([&] { return drawn < draws.size() ? draws[drawn++] : (++drawn, 0); });
        host::setPathHook([&](std::string_view path) -> std::optional<std::string> {
            if (isEffectFile(path))
                return emptyEffect;
            return std::nullopt;
        });
        body();
    }
    if (drawn == draws.size())
        return "";
    return call + " drew " + std::to_string(drawn) + " values, " + std::to_string(draws.size()) + " scripted";
}
