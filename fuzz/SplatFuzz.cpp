// The splat file reader on any bytes, naming the sample data's images and
// fonts; every splat the input names is spawned and runs for a few frames.
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"
#include "engine/ui/SplatFactory.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    try {
        engine::RefPtr<SplatFactory> factory = new SplatFactory;
        factory->load(path);
        // The names are the texts of the input's name attributes.
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        int spawned = 0;
        for (std::size_t at = text.find("name=\""); at != std::string_view::npos && spawned < 8;
             at = text.find("name=\"", at + 1)) {
            const std::size_t start = at + 6;
            const std::size_t end = text.find('"', start);
            if (end == std::string_view::npos)
                break;
            factory->spawn(std::string(text.substr(start, end - start)), 100.0f * spawned, 240.0f);
            ++spawned;
        }
        fuzz::runFrames(session, factory.get(), 4);
    } catch (const engine::Exception&) {
    }
    return 0;
}
