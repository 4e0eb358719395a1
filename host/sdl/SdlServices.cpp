/*
 * Points the shared services() record at this object's members, after copying the old record for
 * the destructor to restore.
 */
#include "host/sdl/SdlServices.h"

namespace host {

SdlServices::SdlServices()
    : m_previous(services())
    , m_events(m_window, m_endings)
    , m_cursor(m_window, m_events)
    , m_audio(SdlAudioDevice::open())
{
    Services& s = services();
    s.clock = &m_clock;
    s.events = &m_events;
    s.window = &m_window;
    s.messageBox = &m_messageBox;
    s.display = &m_display;
    s.audio = m_audio.get();
    s.cursor = &m_cursor;
    s.registry = &m_registry;
    s.process = &m_process;
    s.choices = &m_choices;
}

SdlServices::~SdlServices()
{
    // Restored first, so that services() no longer points at the audio device when it closes.
    services() = m_previous;
    m_audio.reset();
}

} // namespace host
