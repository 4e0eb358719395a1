// The WAV reader and its codecs (PCM, IMA ADPCM, Microsoft ADPCM, MPEG
// Layer III) on any bytes: the file decoded whole and streamed, each played
// for a few frames, the stream looping at a raised pitch.
#include "fuzz/FuzzHost.h"

#include "engine/audio/SoundHandle.h"
#include "engine/audio/SoundManager.h"

namespace {

void play(fuzz::Session& session, const std::string& name, bool looping)
{
    SoundHandle* handle = session.sound()->createHandle(name, true, 0);
    if (!handle)
        return;
    handle->setLooping(looping);
    handle->setPitch(looping ? 1.7f : 1.0f);
    handle->play();
    for (int frame = 0; frame < 3; ++frame)
        session.playFrame();
    handle->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    if (!session.sound())
        return 0;
    const std::string path = fuzz::writeInput("input.wav", data, size);
    if (session.sound()->loadSound("whole", path))
        play(session, "whole", false);
    if (session.sound()->loadStreamingSound("stream", path))
        play(session, "stream", true);
    return 0;
}
