// The start-up settings the game fills in before any window exists.
#pragma once

struct AppConfig {
    const char* title = nullptr; // the window caption; none means unset
    int iconId = 0;
    int framesPerSecond = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};
