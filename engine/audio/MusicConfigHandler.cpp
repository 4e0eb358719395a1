/*
 * Builds music layers from the elements of a music file as the parser reports them. A musicLayer
 * start tag creates m_layer, clip tags fill it, and the end tag passes it to the system; clips
 * outside a layer are ignored. registerClip turns a path into a playable handle through the sound
 * system, and MusicLayer::addClip calls back into it.
 */
#include "engine/audio/MusicConfigHandler.h"

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"

namespace {

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

} // namespace

void MusicConfigHandler::setMusicSystem(MusicSystem* system)
{
    m_system = system;
    if (m_system)
        m_system->clear();
}

void MusicConfigHandler::startElement(const std::string& name, const XmlAttributes& attributes)
{
    if (name == "musicSystem")
        m_category = getInt(attributes, "category", 1);
    else if (name == "musicLayer")
        parseLayer(attributes);
    else if (name == "clip" && m_layer)
        parseClip(attributes);
}

void MusicConfigHandler::endElement(const std::string& name)
{
    if (name != "musicLayer" || !m_layer)
        return;
    // The system has to take the layer before m_layer lets go of it. With no system set, the
    // finished layer is dropped.
    if (m_system)
        m_system->addLayer(m_layer.get());
    m_layer = nullptr;
}

void MusicConfigHandler::parseLayer(const XmlAttributes& attributes)
{
    m_layer = new MusicLayer;
    MusicLayer& layer = *m_layer;

    // A missing attribute and an unknown word give different results: no sequence means
    // random-not-last, an unrecognised one means plain random.
    const std::string sequence = getString(attributes, "sequence", "random-not-last");
    if (sequence == "random-not-last")
        layer.sequence = MusicRandomNotLast;
    else if (sequence == "sequential")
        layer.sequence = MusicSequential;
    else if (sequence == "loop")
        layer.sequence = MusicLoop;
    else
        layer.sequence = MusicRandom;

    layer.initialDelay = getRange(attributes, "initialDelay", Vec2(0, 0));
    layer.volume = getFloat(attributes, "volume", 1.0f);
    layer.fadeInTime = getFloat(attributes, "fadeInTime", 0.0f);
    layer.fadeOutTime = getFloat(attributes, "fadeOutTime", 0.0f);

    // Likewise, no stop attribute means immediate, while an unknown word means fade out.
    const std::string stop = getString(attributes, "stop", "immediate");
    if (stop == "immediate")
        layer.stopMode = MusicStopImmediate;
    else if (stop == "playFinal")
        layer.stopMode = MusicStopPlayFinal;
    else
        layer.stopMode = MusicStopFadeOut;

    layer.delay = getRange(attributes, "delay", Vec2(0, 0));
    layer.name = getString(attributes, "name", "Layer");
}

void MusicConfigHandler::parseClip(const XmlAttributes& attributes)
{
    MusicLayer& layer = *m_layer;
    const std::string path = getString(attributes, "path", "INVALID_CLIP_PATH");
    const std::string special = getString(attributes, "special", "");
    const std::string name = getString(attributes, "name", path);

    // Without a role the clip just joins the rotation. A special value that holds none of the
    // words tested below registers nothing.
    if (special.empty()) {
        layer.addClip(path, name, m_category);
        return;
    }
    // Quirk: second role stays empty
    // Each role registers the stream again; a stream serves one handle, so
    // a second role on the same clip stays empty.
    if (contains(special, "startOnly"))
        layer.setStartClip(registerClip(path, name, m_category));
    else if (contains(special, "start"))
        layer.setStartClip(layer.addClip(path, name, m_category));
    // The longer word is tested first because "finalOnly" also contains "final"; the start pair
    // above follows the same rule. The Only form stays out of the rotation, while the plain form
    // joins it through addClip and gets the layer's volume.
    if (contains(special, "finalOnly"))
        layer.setFinalClip(registerClip(path, name, m_category));
    else if (contains(special, "final"))
        layer.setFinalClip(layer.addClip(path, name, m_category));
    if (contains(special, "bridge"))
        layer.setBridgeClip(registerClip(path, name, m_category));
}

SoundHandle* MusicConfigHandler::registerClip(const std::string& path, const std::string& name, int category)
{
    SoundManager* system = Engine::soundSystem();
    Engine* engine = Engine::instance();
    // SimpleSoundDX also reports success for a name already registered, without looking at the
    // path, so a repeated name gets as far as createHandle.
    if (system && system->loadStreamingSound(name, path)) {
        SoundHandle* clip = system->createHandle(name, false, category);
        if (!clip && engine)
            engine->log("ERROR: could not get sound handle %s. Same music file used twice?\n", name.c_str());
        return clip;
    }
    if (engine)
        engine->log(
            "ERROR: could not register sound stream %s. Missing file or appropriate CODEC?\n", name.c_str());
    return nullptr;
}
