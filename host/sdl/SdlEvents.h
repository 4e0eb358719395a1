// The SDL event pump: SDL's events turned into our messages. Only the video
// subsystem is started (with its events), so waiting sleeps instead of
// polling.
#pragma once

#include "host/EventPump.h"
#include "host/sdl/EndingSignals.h"
#include "host/sdl/SdlWindow.h"

#include <SDL.h>

#include <deque>

namespace host {

class SdlCursor;

class SdlEvents : public EventPump {
public:
    // An ending signal that the endings take is a close message.
    SdlEvents(SdlWindow& windows, CloseOnEndingSignals& endings);
    ~SdlEvents() override;

    bool peek(Message& message) override;
    bool get(Message& message) override;
    void postQuit(int code) override;
    void wait(unsigned milliseconds) override;

    // Appends the messages one SDL event stands for (none for most).
    void translate(const SDL_Event& event);
    // Appends a message of our own.
    void post(const Message& message) override { m_queue.push_back(message); }
    // Drops the motion SDL holds and the move messages queued here.
    void dropMotion();
    // While this cursor's virtual pointer is on, motion moves it and every
    // mouse message carries its point; null for none.
    void setCursor(SdlCursor* cursor) { m_cursor = cursor; }

private:
    void push(MessageType type, WindowHandle window, int code = 0);
    Message mouseAt(MessageType type, WindowHandle window, Point p) const;
    void translateWindowEvent(const SDL_WindowEvent& event);
    void translateKey(const SDL_KeyboardEvent& event);
    void translateButton(const SDL_MouseButtonEvent& event);
    void drainSdl();

    SdlWindow& m_windows;
    CloseOnEndingSignals& m_endings;
    std::deque<Message> m_queue;
    SdlCursor* m_cursor = nullptr;
};

} // namespace host
