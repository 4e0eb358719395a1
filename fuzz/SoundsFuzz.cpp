// The sound definition reader on any bytes, naming the sample data's
// sounds; every sound it defines is played.
#include "fuzz/FuzzHost.h"

#include "engine/audio/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    SoundBank bank;
    bank.load(path);
    for (const char* name : { "bite1", "bubble2", "starPickup", "click", "" })
        bank.play(name, 1.0f, 1.0f);
    session.playFrame();
    return 0;
}
