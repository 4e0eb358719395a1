/*
 * Plays the game as a user would, through the cursor and posted window messages. Each update runs
 * the game, then the test's onFrame, then at most one frame's worth of queued input; steering
 * moves the cursor only when nothing is queued. Clicks and keys append successive frames to that
 * shared queue, so they play out in the order asked. A button is looked up by what the window
 * would hit at its middle, so a covered one is not clicked.
 */
#include "GameDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Window.h"
#include "engine/ui/ScreenLayout.h"
#include "game/fish/FishBase.h"
#include "game/fish/GameServices.h"
#include "game/fish/StageServices.h"
#include "game/fish/player/PlayerFish.h"
#include "host/Cursor.h"
#include "host/Services.h"

#include <algorithm>
#include <cmath>

namespace {

// How far from the held cursor steering pulls it, in client pixels: well
// past the dead zone, short of a lurch.
constexpr float pullPixels = 40.0f;
// Fish that can eat the player push it away within this many stage pixels,
// the nearer the harder.
constexpr float fleeDistance = 180.0f;

// The button's middle in window pixels: its bounds lie in its parent's
// coordinates.
host::Point middleOf(const SceneObject& button)
{
    // A parent at x 100 and bounds from 10 to 50 give 100 + 60 / 2 = 130.
    const Rect& b = button.getBounds();
    Float2 origin(0.0f, 0.0f);
    if (const Group* parent = button.getParent())
        origin = parent->getWorldPosition();
    return host::Point { static_cast<int>(std::lround(origin.x + (b.left + b.right) / 2.0f)),
        static_cast<int>(std::lround(origin.y + (b.top + b.bottom) / 2.0f)) };
}

// The object the window hands a mouse event at the point.
SceneObject* mouseTargetAt(host::Point p)
{
    Float2 point(static_cast<float>(p.x), static_cast<float>(p.y));
    return Engine::instance()->getWindow()->pick(SceneObject::TakesMouse, point);
}

bool within(const SceneObject* object, const SceneObject* ancestor)
{
    for (; object; object = object->getParent())
        if (object == ancestor)
            return true;
    return false;
}

// Topmost first: the last child drawn is the first looked at.
ScreenLayout* findScreen(const Group& group, const std::string& name)
{
    for (std::size_t i = group.childCount(); i-- > 0;) {
        SceneObject* child = group.childAt(i);
        if (!child->isVisible())
            continue;
        if (auto* screen = dynamic_cast<ScreenLayout*>(child)) {
            SceneObject* button = screen->findChild(name);
            // The hit may be a child of the button. A covered button fails here, and the search
            // goes on through the remaining groups.
            if (button && button->isVisible() && within(mouseTargetAt(middleOf(*button)), button))
                return screen;
        }
        if (auto* inner = dynamic_cast<Group*>(child))
            if (ScreenLayout* found = findScreen(*inner, name))
                return found;
    }
    return nullptr;
}

bool inPlay(const FishBase& fish) { return fish.isInPlay() && fish.isVisible(); }

} // namespace

GameDriver::GameDriver(Game& game, GameServices& services)
    : m_game(game)
    , m_services(services)
{
}

void GameDriver::update(UpdateContext& context)
{
    m_game.update(context);
    ++m_frame;
    if (onFrame)
        onFrame(*this);
    if (!m_pending.empty()) {
        // Taken off the queue before it runs, so an input that queues more cannot disturb the list
        // being walked.
        const std::vector<Input> inputs = std::move(m_pending.front());
        m_pending.pop_front();
        for (const Input& input : inputs)
            input();
        return;
    }
    PlayerFish* fish = player();
    if (!m_steering || !fish || !stage())
        return;
    const Vec2 pull = steering(*fish, stage()->fishList(), m_preferred);
    Engine* engine = Engine::instance();
    host::Cursor* cursor = engine->getCursor();
    const host::Point held = cursor->position(engine->getHwnd());
    // A pull of (0.6, 0.8) moves the cursor 24 pixels across and 32 down from where it is.
    cursor->warp(engine->getHwnd(),
        host::Point { held.x + static_cast<int>(std::lround(pull.x * pullPixels)),
            held.y + static_cast<int>(std::lround(pull.y * pullPixels)) });
}

StageServices* GameDriver::stage() const { return m_services.currentStage(); }

PlayerFish* GameDriver::player() const
{
    StageServices* current = stage();
    return current ? current->playerFish() : nullptr;
}

// An object whose chain of parents ends before the window is not showing, however visible its
// ancestors are.
bool GameDriver::showing(const SceneObject* object)
{
    for (; object; object = object->getParent()) {
        if (!object->isVisible())
            return false;
        if (object == Engine::instance()->getWindow())
            return true;
    }
    return false;
}

bool GameDriver::click(const std::string& button)
{
    ScreenLayout* screen = findScreen(*Engine::instance()->getWindow(), button);
    if (!screen)
        return false;
    const host::Point p = middleOf(*screen->findChild(button));
    // Starts behind whatever is queued already: one frame to move the cursor, one to press, one to
    // release. The answer true means queued, not yet clicked.
    const int from = static_cast<int>(m_pending.size());
    queue(from, [p] {
        Engine* engine = Engine::instance();
        engine->getCursor()->warp(engine->getHwnd(), p);
    });
    queue(from + 1, [this, p] { post(host::MessageType::LeftButtonDown, p); });
    queue(from + 2, [this, p] { post(host::MessageType::LeftButtonUp, p); });
    return true;
}

void GameDriver::pressKey(int code)
{
    const int from = static_cast<int>(m_pending.size());
    queue(from, [this, code] { post(host::MessageType::KeyDown, host::Point {}, code); });
    queue(from + 1, [this, code] { post(host::MessageType::KeyUp, host::Point {}, code); });
}

void GameDriver::type(const std::string& text)
{
    // The cast keeps characters above 127 from turning into negative codes where char is signed.
    // Each character takes two frames, so "ab" fills four.
    for (char c : text)
        pressKey(static_cast<unsigned char>(c));
}

void GameDriver::rightClick()
{
    const int from = static_cast<int>(m_pending.size());
    // The position is read when each input runs, not when it is queued, so the click lands
    // wherever the cursor is by then.
    for (auto [type, delay] : { std::pair { host::MessageType::RightButtonDown, 0 },
             std::pair { host::MessageType::RightButtonUp, 1 } })
        queue(from + delay, [this, type = type] {
            Engine* engine = Engine::instance();
            post(type, engine->getCursor()->position(engine->getHwnd()));
        });
}

// Sums a push from each larger fish nearby and a pull of length one towards a single prey, then
// scales the sum to length one; zero means stay put. Fish of the player's own size do neither.
Vec2 GameDriver::steering(
    const PlayerFish& player, const std::vector<FishBase*>& fish, const std::vector<std::string>& preferred)
{
    const Vec2 at = player.getCenter();
    const float size = player.getSize();
    auto isPreferred = [&](const FishBase& other) {
        return std::find(preferred.begin(), preferred.end(), other.className()) != preferred.end();
    };
    Vec2 pull;
    const FishBase* prey = nullptr;
    bool preyPreferred = false;
    float preyDistance = 0.0f;
    for (const FishBase* other : fish) {
        if (other == &player || !inPlay(*other))
            continue;
        Vec2 away = at;
        away.subtract(other->getCenter());
        const float distance = away.length();
        const bool wanted = isPreferred(*other);
        // A preferred fish beats any other however far off; distance decides only between two of
        // the same standing.
        if (other->getSize() < size
            && (!prey || wanted > preyPreferred || (wanted == preyPreferred && distance < preyDistance))) {
            prey = other;
            preyPreferred = wanted;
            preyDistance = distance;
        } else if (other->getSize() > size && distance < fleeDistance && distance > 0.0f) {
            // Dividing by the distance makes away a unit vector, so the push has length 2 * (1 -
            // 90 / 180) = 1 at 90 pixels and nears 2 up close. The check for distance above 0
            // guards the division.
            away.scale(2.0f * (1.0f - distance / fleeDistance) / distance);
            pull.add(away);
        }
    }
    if (prey && preyDistance > 0.0f) {
        Vec2 towards = prey->getCenter();
        towards.subtract(at);
        towards.scale(1.0f / preyDistance);
        pull.add(towards);
    }
    const float length = pull.length();
    if (length > 0.0f)
        pull.scale(1.0f / length);
    return pull;
}

void GameDriver::queue(int delay, Input input)
{
    // A delay of 2 on an empty queue makes three frames, the first two empty until filled.
    while (static_cast<int>(m_pending.size()) <= delay)
        m_pending.emplace_back();
    m_pending[delay].push_back(std::move(input));
}

void GameDriver::post(host::MessageType type, host::Point p, int code)
{
    host::Message message = host::mouseMessage(type, Engine::instance()->getHwnd(), p);
    message.code = code;
    host::services().events->post(message);
}
