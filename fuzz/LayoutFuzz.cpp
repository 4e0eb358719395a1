// The layout file reader on any bytes, naming the sample data's images,
// fonts, sounds and layouts; what it builds runs for a few frames.
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"
#include "engine/ui/ScreenLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    try {
        engine::RefPtr<ScreenLayout> layout = new ScreenLayout;
        layout->load(path);
        fuzz::runFrames(session, layout.get(), 3);
    } catch (const engine::Exception&) {
    }
    return 0;
}
