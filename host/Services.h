// The host services: our small stand-in for the operating system beneath the
// game. Each service is an interface with an SDL back end (host/sdl)
// and a headless one (host/headless); the application, or a test,
// installs the set it wants here, and users reach them only through this one
// place.
#pragma once

#include <string>

namespace host {

class Clock;
class EventPump;
class WindowService;
class MessageBoxService;
class DisplayDevice;
class AudioDevice;
class Cursor;
class Registry;
class ProcessService;
class ChoicePresenter;

struct Services {
    Clock* clock = nullptr;
    EventPump* events = nullptr;
    WindowService* window = nullptr;
    MessageBoxService* messageBox = nullptr;
    DisplayDevice* display = nullptr;
    AudioDevice* audio = nullptr;
    Cursor* cursor = nullptr;
    Registry* registry = nullptr;
    ProcessService* process = nullptr;
    ChoicePresenter* choices = nullptr;
    // The program's command line in the system's form (host/CommandLine.h).
    std::string commandLine;
};

// The installed services; members are null until something installs them.
Services& services();

} // namespace host
