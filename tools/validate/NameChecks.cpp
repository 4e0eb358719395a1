// The sound system's reading of the banks and the music, and the names the
// code uses: the files it opens, the sounds it plays.
#include "tools/validate/DataCheckWalker.h"

#include "tools/validate/GameNames.h"

#include "engine/audio/MusicSystem.h"
#include "engine/audio/PooledSound.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundManager.h"
#include "host/Files.h"
#include "host/Services.h"
#include "host/headless/FakeAudioDevice.h"

#include <algorithm>
#include <iterator>
#include <memory>

// Reads the sound banks and music files among the gathered elements through the real SoundBank and
// MusicSystem, with a headless device standing in for the host's while it works. checkNames goes
// the other way: it starts from the files and sounds that code and data ask for by name, and looks
// for each on disk or in m_soundDefinitions. Both report by adding lines to m_problems. The sound
// system and the device are shared through the engine and the host services, so each way out of
// the first check puts the previous device back.
void DataCheck::Walker::checkSoundSystem()
{
    host::AudioDevice* const previousDevice = host::services().audio;
    // Declared before the sound system so that it is destroyed after it.
    host::FakeAudioDevice device;
    host::services().audio = &device;
    std::unique_ptr<SoundManager> system(createSoundSystem());
    if (!system) {
        m_problems.push_back("no sound system starts on the headless device");
        host::services().audio = previousDevice;
        return;
    }
    m_engine.setSoundSystem(system.get());
    for (const auto& [key, elements] : m_elements) {
        // Each key in m_elements needs its entry in m_paths, since at() throws without one.
        const std::string& file = m_paths.at(key);
        std::vector<std::string> names;
        bool music = false;
        for (const DataElement& e : elements) {
            // Only a sound with both a name and a file counts as a bank entry; checkNames treats
            // one with a class as a use of a name.
            if (e.name == "sound" && e.attributes.count("name") && e.attributes.count("file"))
                names.push_back(e.attributes.at("name"));
            music = music || e.name == "musicLayer";
        }
        if (!names.empty()) {
            SoundBank bank;
            if (!bank.load(file))
                m_problems.push_back(file + ": the sound bank does not read it");
            // Runs even after a failed load, so a broken bank can give its own line and one more
            // for each sound it did not take in.
            for (const std::string& name : names) {
                PooledSound* sound = bank.find(name);
                if (!sound || sound->voices().empty())
                    m_problems.push_back(file + ": sound \"" + name + "\" has no voice in the bank");
            }
        }
        if (music) {
            engine::RefPtr<MusicSystem> pieces = new MusicSystem;
            if (!pieces->load(file))
                m_problems.push_back(file + ": the music system does not read it");
            for (const engine::RefPtr<MusicLayer>& layer : pieces->layers())
                if (layer->clips().empty())
                    m_problems.push_back(file + ": a music layer without a clip");
        }
    }
    // The engine lets go of the system before it is destroyed, and the device is swapped back
    // last, so neither is left pointing at something gone.
    m_engine.setSoundSystem(nullptr);
    system.reset();
    host::services().audio = previousDevice;
}

void DataCheck::Walker::checkNames()
{
    std::vector<std::string> files(std::begin(filesTheCodeOpens), std::end(filesTheCodeOpens));
    for (const StageFolder& stage : stageFolders()) {
        files.push_back(stage.folder + "\\stage.xml");
        // Menu stages, the savers among them, are not asked for a start or complete screen.
        if (!stage.menu) {
            files.push_back(stage.folder + "\\startScreen.xml");
            files.push_back(stage.folder + "\\completeScreen.xml");
        }
    }
    for (const std::string& file : files)
        if (!host::fileExists(file))
            m_problems.push_back(file + ": missing, and the game opens it");

    std::vector<std::string> sounds(std::begin(soundsTheCodePlays), std::end(soundsTheCodePlays));
    // One bite for each size level of the stage with the most.
    std::size_t levels = 0;
    for (const StageFolder& stage : stageFolders()) {
        const std::vector<DataElement> elements = elementsOf(stage.folder + "\\stage.xml");
        // With stages of 3 and 5 size elements, levels ends at 5 and bite1 to bite5 are looked up.
        // A stage file that yields no elements counts as 0.
        levels = std::max(levels,
            std::size_t(std::count_if(
                elements.begin(), elements.end(), [](const DataElement& e) { return e.name == "size"; })));
    }
    for (std::size_t i = 1; i <= levels; ++i)
        sounds.push_back("bite" + std::to_string(i));
    for (const std::string& name : sounds)
        if (!m_soundDefinitions.count(name))
            m_problems.push_back("sound \"" + name + "\": the game plays it, and no sound bank defines it");
    for (const auto& [key, elements] : m_elements)
        for (const DataElement& e : elements) {
            std::vector<std::string> used;
            if (e.name == "music")
                used = { attributeOf(e, "introSound"), attributeOf(e, "outroSound") };
            else if (e.name == "sound" && e.attributes.count("class"))
                used = { attributeOf(e, "name") };
            // An empty name asks for no sound and is passed over.
            for (const std::string& name : used)
                if (!name.empty() && !m_soundDefinitions.count(name))
                    m_problems.push_back(
                        m_paths.at(key) + ": sound \"" + name + "\" is defined in no sound bank");
        }
}
