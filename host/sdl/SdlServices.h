// The host services of a real run: the system clock, the registry file, and
// SDL's window, events, cursor, message and choice boxes, exit, display and
// audio output, installed as one set for as long as this object lives. A
// machine without audio output runs without sound. The command line is the
// program's to set.
#pragma once

#include "host/FileRegistry.h"
#include "host/Services.h"
#include "host/SystemClock.h"
#include "host/sdl/EndingSignals.h"
#include "host/sdl/SdlAudioDevice.h"
#include "host/sdl/SdlChoices.h"
#include "host/sdl/SdlCursor.h"
#include "host/sdl/SdlDisplayDevice.h"
#include "host/sdl/SdlEvents.h"
#include "host/sdl/SdlMessageBox.h"
#include "host/sdl/SdlProcess.h"
#include "host/sdl/SdlWindow.h"

#include <memory>

namespace host {

class SdlServices {
public:
    SdlServices();
    // Puts back what was installed before; the audio output closes first.
    ~SdlServices();
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;

    SdlWindow& window() { return m_window; }
    SdlEvents& events() { return m_events; }
    SdlCursor& cursor() { return m_cursor; }
    SdlDisplayDevice& display() { return m_display; }
    SdlMessageBox& messageBox() { return m_messageBox; }

private:
    // In this order, so that the display goes before the window it draws in.
    Services m_previous;
    // Before SDL starts, which then leaves the ending signals to it.
    CloseOnEndingSignals m_endings;
    SystemClock m_clock;
    SdlMessageBox m_messageBox;
    FileRegistry m_registry;
    SdlProcess m_process;
    SdlChoices m_choices;
    SdlWindow m_window;
    SdlEvents m_events;
    SdlCursor m_cursor;
    SdlDisplayDevice m_display;
    std::unique_ptr<SdlAudioDevice> m_audio;
};

} // namespace host
