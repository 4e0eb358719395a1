// The particle file reader on any bytes, naming the sample data's particle
// images; the effect it builds is warmed up and runs for a few frames.
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"
#include "engine/ui/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    try {
        engine::RefPtr<ParticleSystem> effect = new ParticleSystem;
        effect->load(path);
        effect->start();
        effect->warmUp(1.0f);
        fuzz::runFrames(session, effect.get(), 4);
        effect->stop();
        fuzz::runFrames(session, effect.get(), 1);
    } catch (const engine::Exception&) {
    }
    return 0;
}
