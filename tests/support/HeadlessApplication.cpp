#include "HeadlessApplication.h"

#include "engine/core/Engine.h"

namespace {

Game* g_nextGame = nullptr;

} // namespace

void setNextGame(Game* game) { g_nextGame = game; }

Game* nextGame() { return g_nextGame; }

HeadlessHost::HeadlessHost()
    : m_previous(host::services())
{
    host::Services& s = host::services();
    s.clock = &clock;
    s.events = &events;
    s.window = &windows;
    s.messageBox = &boxes;
    s.display = &display;
}

HeadlessHost::~HeadlessHost() { host::services() = m_previous; }

void HeadlessHost::script(std::uint32_t ticks, host::MessageType type, int code)
{
    host::Message message { type, kWindow };
    message.code = code;
    events.schedule(ticks, message);
}

void ScriptedGame::configure(AppConfig& config)
{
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
    frames.push_back(Frame { host::services().clock->ticks(), context.dt });
    if (onUpdate)
        onUpdate(*this);
}
