// The game as the application shell drives it: start-up settings, start,
// one update per frame, focus changes, and the end.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/UpdateContext.h"
#include "platform/AppConfig.h"

class Engine;

class Game : public engine::Object {
public:
    // The application never deletes the game.
    ~Game() override = default;

    // Fills the start-up settings; called before any window exists.
    virtual void configure(AppConfig& config) = 0;
    // Called once the window and the display exist.
    virtual void init(Engine* engine) = 0;
    // Called once after the frame loop ends.
    virtual void shutdown() = 0;
    // Called every frame before the scene is updated.
    virtual void update(UpdateContext& context) = 0;
    // True when the window becomes active, false when it becomes inactive or
    // loses the keyboard focus.
    virtual void onFocusEvent(bool active) = 0;
};

// Makes the game. The executable provides it; each test program that runs
// the application provides its own.
Game* createApplication();
