// The particle file reader on any bytes, naming the sample data's particle
// images; the effect it builds is warmed up and runs for a few frames.
//
// A file may ask for more streams, rates and pools than any effect of the
// game's, and under the sanitizers a hundred full pools take gigabytes and
// seconds. So that an input costs about one effect's load and a few frames,
// a file of more than streamsMade streams is only counted, not loaded, and each
// stream keeps at most liveParticles alive (a smaller or negative limit of
// its own stays).
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"
#include "engine/core/XmlHandler.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/ParticleStream.h"
#include "engine/ui/ParticleSystem.h"

namespace {

constexpr int streamsMade = 4;
constexpr int liveParticles = 64;
constexpr int frameCount = 4; // after the warm-up, then one after the stop

class StreamCounter : public XmlHandler {
public:
    void startElement(const std::string& name, const XmlAttributes&) override
    {
        if (name == "particleStream")
            ++count;
    }
    int count = 0;
};

void limitLiveParticles(ParticleSystem& effect)
{
    for (std::size_t i = 0; i < effect.streamCount(); ++i) {
        int& most = effect.streamAt(i)->settings().maxParticles;
        if (most == 0 || most > liveParticles)
            most = liveParticles;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    try {
        StreamCounter streams;
        parseXmlFile(streams, path);
        if (streams.count > streamsMade)
            return 0;
        engine::RefPtr<ParticleSystem> effect = new ParticleSystem;
        effect->load(path);
        limitLiveParticles(*effect);
        effect->start();
        effect->warmUp(1.0f);
        fuzz::runFrames(session, effect.get(), frameCount);
        effect->stop();
        fuzz::runFrames(session, effect.get(), 1);
    } catch (const engine::Exception&) {
    }
    return 0;
}
