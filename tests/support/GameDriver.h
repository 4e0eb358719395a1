// Plays a game as a person at the mouse and keyboard would: a thin game
// around another that, between frames, reads the scene (objects by name,
// the current stage's fish list) and queues input on the host's event queue
// and cursor, never calling anything that changes the game. A click goes to
// the middle of the button of that name (the one its layout file gives it)
// on the screen on show; steering heads for the nearest fish the player can
// eat and away from those that can eat it. It runs on any host: headless,
// or a real window.
#pragma once

#include "engine/core/Vec2.h"
#include "host/EventPump.h"
#include "platform/Game.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class FishBase;
class GameServices;
class PlayerFish;
class SceneObject;
class StageServices;

class GameDriver : public Game {
public:
    // The game plays inside the driver; services is the same game's, read
    // for its current stage.
    GameDriver(Game& game, GameServices& services);

    void configure(AppConfig& config) override { m_game.configure(config); }
    void init(Engine* engine) override { m_game.init(engine); }
    void shutdown() override { m_game.shutdown(); }
    // The game's update, then onFrame, then this frame's input: what was
    // queued for it and, while steering is on, the cursor's pull.
    void update(UpdateContext& context) override;
    void onFocusEvent(bool active) override { m_game.onFocusEvent(active); }

    // Runs after the game's update of every frame; what it asks for goes
    // out in the same frame.
    std::function<void(GameDriver&)> onFrame;
    // Frames updated so far, this one included.
    int frame() const { return m_frame; }

    // What the driver reads.
    StageServices* stage() const;
    PlayerFish* player() const;
    // Whether the object is on the window and visible there, its groups
    // with it.
    static bool showing(const SceneObject* object);

    // What the driver does. A click goes to the topmost visible screen with
    // a button of that name that a click at the button's middle reaches: it
    // moves the pointer there, presses on the next frame and lets go on the
    // one after; false, and nothing queued, when no screen on show has the
    // button.
    bool click(const std::string& button);
    // A key pressed and let go on the next frame (a virtual-key code).
    void pressKey(int code);
    // Each character's key in turn, upper case letters as their own codes.
    void type(const std::string& text);
    // The right button, pressed and let go where the pointer is.
    void rightClick();
    // While on, the cursor is pulled each frame the way the player fish
    // should swim.
    void steer(bool on) { m_steering = on; }
    // Steering heads for the nearest fish of these classes while one is in
    // play, before any other prey (none: the nearest prey of any class).
    void preferPrey(std::vector<std::string> classes) { m_preferred = std::move(classes); }
    // True while nothing queued is still to go out.
    bool idle() const { return m_pending.empty(); }

    // The way steering pulls the player, a unit vector or zero: towards the
    // nearest fish it can eat (of the preferred classes when one is in play),
    // away from every fish near it that can eat it.
    static Vec2 steering(const PlayerFish& player, const std::vector<FishBase*>& fish,
        const std::vector<std::string>& preferred = {});

private:
    using Input = std::function<void()>;

    // The input goes out in the frame `delay` frames from this one.
    void queue(int delay, Input input);
    void post(host::MessageType type, host::Point p, int code = 0);

    Game& m_game;
    GameServices& m_services;
    int m_frame = 0;
    bool m_steering = false;
    std::vector<std::string> m_preferred;
    std::deque<std::vector<Input>> m_pending; // by frame, this one first
};
