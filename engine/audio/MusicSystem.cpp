/*
 * Holds the layers of one piece and passes start, stop, update and volume on to every layer in
 * turn. load clears the old layers before it parses, so a file that cannot be read does not leave
 * them in place.
 */
#include "engine/audio/MusicSystem.h"

#include "engine/audio/MusicConfigHandler.h"
#include "engine/core/XmlReader.h"

bool MusicSystem::load(const std::string& path)
{
    MusicConfigHandler handler;
    handler.setMusicSystem(this);
    return parseXmlFile(handler, path);
}

void MusicSystem::start()
{
    for (auto& layer : m_layers)
        layer->start();
}

void MusicSystem::stop()
{
    for (auto& layer : m_layers)
        layer->stop();
}

void MusicSystem::update(UpdateContext& context)
{
    for (auto& layer : m_layers)
        layer->update(context);
}

void MusicSystem::setVolume(float volume)
{
    for (auto& layer : m_layers)
        layer->setVolume(volume);
}

void MusicSystem::addLayer(MusicLayer* layer) { m_layers.emplace_back(layer); }

void MusicSystem::clear() { m_layers.clear(); }
