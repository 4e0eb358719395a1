/*
 * Ties the fake clock, scripted events and fake audio device into one repeatable run. The
 * application's event calls drive the sound: each goes to the scripted events first and then has
 * the device mix up to the clock's present time.
 */
#include "HeadlessApplication.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace {

// A plain pointer without ownership: the caller keeps the game alive while it is in use.
Game* g_nextGame = nullptr;

} // namespace

void setNextGame(Game* game) { g_nextGame = game; }

Game* nextGame() { return g_nextGame; }

PlayingEvents::PlayingEvents(host::FakeClock& clock, host::FakeAudioDevice& audio)
    : ScriptedEvents(clock)
    , m_clock(clock)
    , m_audio(audio)
{
}

bool PlayingEvents::peek(host::Message& message)
{
    const bool queued = ScriptedEvents::peek(message);
    play();
    return queued;
}

bool PlayingEvents::get(host::Message& message)
{
    const bool more = ScriptedEvents::get(message);
    play();
    return more;
}

void PlayingEvents::wait(unsigned milliseconds)
{
    ScriptedEvents::wait(milliseconds);
    play();
}

void PlayingEvents::play()
{
    const std::uint64_t now = m_clock.counter();
    // Starting over here also keeps the unsigned subtraction below from wrapping when the clock
    // was set back; nothing is due in this call.
    if (!m_started || now < m_lastMicros) {
        m_started = true;
        m_startMicros = now;
        m_playedFrames = 0;
    }
    m_lastMicros = now;
    // Counted from the start, so that the fractions of a frame each step
    // leaves over add up instead of getting lost.
    const std::uint64_t due
        = (now - m_startMicros) * host::AudioDevice::outputRate / host::FakeClock::ticksPerSecond;
    // A step is at most one second of output, so a jump of 2.5 seconds mixes in three steps: two
    // full seconds, then a half.
    while (m_playedFrames < due) {
        const std::uint64_t step
            = std::min<std::uint64_t>(due - m_playedFrames, host::AudioDevice::outputRate);
        const std::vector<std::int16_t>& mixed = m_audio.advance(static_cast<int>(step));
        if (heard)
            heard(mixed);
        m_playedFrames += step;
    }
}

HeadlessHost::HeadlessHost()
    : m_previous(host::services())
{
    host::Services& s = host::services();
    s.clock = &clock;
    s.events = &events;
    s.window = &windows;
    s.messageBox = &boxes;
    s.display = &display;
    s.audio = &audio;
    s.cursor = &cursor;
    s.registry = &registry;
    s.process = &process;
    s.choices = &choices;
}

// Puts back the whole set saved before installing, which also undoes services a test replaced
// meanwhile.
HeadlessHost::~HeadlessHost() { host::services() = m_previous; }

void HeadlessHost::script(std::uint32_t ticks, host::MessageType type, int code)
{
    host::Message message { type, windowId };
    message.code = code;
    events.schedule(ticks, message);
}

void ScriptedGame::configure(AppConfig& config)
{
    // The settings are copied before the hook runs, so changing them inside the hook no longer
    // affects this configuration.
    config = settings;
    if (onConfigure)
        onConfigure();
}

void ScriptedGame::init(Engine* e)
{
    engine = e;
    ++inits;
    if (onInit)
        onInit();
}

void ScriptedGame::shutdown()
{
    ++shutdowns;
    shutdownTicks = host::services().clock->ticks();
    if (onShutdown)
        onShutdown();
}

void ScriptedGame::update(UpdateContext& context)
{
    // Recorded before the hook, which can therefore read the current frame as the last entry.
    frames.push_back(Frame { host::services().clock->ticks(), context.dt });
    if (onUpdate)
        onUpdate(*this);
}
