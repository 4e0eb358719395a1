/*
 * Turns a failed image or font load into an exception whose text names the file and the reason.
 * Both fetch functions ask the engine's caches, catch what these throw and throw anew with the
 * text built by the matching fault function.
 */
#include "engine/ui/LoadFault.h"

#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "host/Files.h"
#include "host/PrintableText.h"

std::string imageFault(const std::string& path, const engine::Exception& error)
{
    const std::string shown = host::quoteBytes(path);
    if (host::fileMissing(path))
        return shown + ": does not exist";
    // The colon form of the tail is cut first: "bad size: a.png" becomes "bad size", where the
    // shorter form would leave "bad size:".
    std::string why = error.message().empty() ? error.detail() : error.message();
    for (const std::string& tail : { ": " + shown, " " + shown })
        if (why.size() > tail.size() && why.compare(why.size() - tail.size(), tail.size(), tail) == 0)
            why.erase(why.size() - tail.size());
    return shown + ": " + why;
}

std::string fontFault(const std::string& path, const engine::Exception& error)
{
    const std::string told = error.report();
    // A report is used as it stands; only without one are the path and the detail joined here.
    return told.empty() ? host::quoteBytes(path) + ": " + error.detail() : told;
}

Surface* fetchImage(const std::string& path)
{
    try {
        return Engine::instance()->getImage(path);
    } catch (const engine::Exception& error) {
        throw engine::Exception(imageFault(path, error));
    }
}

Font* fetchFont(const std::string& path)
{
    try {
        return Engine::instance()->getFont(path);
    } catch (const engine::Exception& error) {
        throw engine::Exception(fontFault(path, error));
    }
}
