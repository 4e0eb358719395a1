// The music file reader on any bytes, naming the sample data's music; what
// it reads plays for a few frames, then stops.
#include "fuzz/FuzzHost.h"

#include "engine/audio/MusicSystem.h"
#include "engine/core/UpdateContext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    engine::RefPtr<MusicSystem> music = new MusicSystem;
    music->load(path);
    music->start();
    for (int frame = 0; frame < 4; ++frame) {
        UpdateContext context { 0.0f, 0.0f, 0.033f };
        music->update(context);
        session.playFrame();
    }
    music->stop();
    music->clear();
    return 0;
}
