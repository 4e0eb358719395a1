#include "engine/ui/SplatFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "engine/core/Surface.h"
#include "engine/core/Window.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/LoadFault.h"
#include "engine/ui/SplatConfigHandler.h"
#include "host/Files.h"

SplatFactory::SplatFactory() { setName("SplatFactory"); }

// Mended: factory frees its splats
// The children go with the group; the references on every splat made go
// with m_made. No end callback runs.
SplatFactory::~SplatFactory() = default;

bool SplatFactory::load(const std::string& path)
{
    if (!host::fileExists(path))
        return false;
    SplatConfigHandler handler(path);
    handler.setFactory(this);
    return parseXmlFile(handler, path);
}

void SplatFactory::addTemplate(const std::string& name, const SplatTemplate& splatTemplate)
{
    // Mended: splats load with their file
    // A splat's picture and font loaded at its first spawn, in play, and
    // one that did not load ended the game there; now they load with the
    // template, and a fault drops the template alone.
    SplatTemplate loaded = splatTemplate;
    if (!loaded.imagePath.empty())
        loaded.image = fetchImage(loaded.imagePath);
    if (!loaded.fontPath.empty())
        loaded.font = fetchFont(loaded.fontPath);
    m_templates[name] = loaded;
}

const SplatTemplate* SplatFactory::findTemplate(const std::string& name) const
{
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : &it->second;
}

Splat* SplatFactory::spawn(
    const std::string& name, float x, float y, Splat::EndCallback endCallback, std::intptr_t argument)
{
    const SplatTemplate* t = findTemplate(name);
    if (!t)
        return nullptr;
    // The random draws keep a fixed order, the motion's first and the
    // jitter's last, so that a seeded run spawns the same splats.
    Splat* splat = takeSplat();
    drawMotion(*splat, *t);
    splat->setEndCallback(endCallback, argument);
    showPictureOrText(*splat, *t);
    splat->setHome(insideWindow(*splat, x), y);
    splat->setScale(splat->m_startScale, splat->m_startScale);
    splat->setOpacity(splat->m_startOpacity);
    t->drawJitter(*splat);
    splat->computeBounds();
    splat->m_lifeTotal = splat->m_lifeLeft = t->lifeTime;
    addChild(splat);
    return splat;
}

Splat* SplatFactory::takeSplat()
{
    if (m_pool.empty()) {
        Splat* splat = new Splat;
        m_made.emplace_back(splat);
        return splat;
    }
    Splat* splat = m_pool.back();
    m_pool.pop_back();
    return splat;
}

void SplatFactory::drawMotion(Splat& splat, const SplatTemplate& t)
{
    splat.m_accelerationRate = t.accelerationRate.randomInRange();
    splat.m_velocity = t.drawVelocity();
    splat.m_startScale = t.startScale.randomInRange();
    splat.m_endScale = t.endScale.randomInRange();
    splat.m_startAlpha = t.startAlpha;
    splat.m_endAlpha = t.endAlpha;
    splat.m_startOpacity = t.startOpacity;
    splat.m_endOpacity = t.endOpacity;
    splat.m_force = t.force;

    // Quirk: splat destination needs both coordinates
    if (t.destination.x != 0.0f && t.destination.y != 0.0f)
        splat.setDestination(t.destination.x, t.destination.y);
    else
        splat.m_hasDestination = false;
}

void SplatFactory::showPictureOrText(Splat& splat, const SplatTemplate& t)
{
    if (t.image) {
        t.image->setPivotMode(1);
        splat.addChild(new ImageSprite(t.image.get()));
        splat.computeBounds();
    }
    if (t.font) {
        splat.m_textFont = t.font;
        splat.setText(t.text);
    }
}

float SplatFactory::insideWindow(const Splat& splat, float x) const
{
    const float half = splat.getBounds().width() / 2.0f;
    const Float2 p = getParent() ? getParent()->getWorldPosition() : Float2(0.0f, 0.0f);
    Engine* engine = Engine::instance();
    Window* window = engine ? engine->getWindow() : nullptr;
    if (p.x + x - half < 0.0f)
        return half - p.x;
    if (window && static_cast<float>(window->getWidth()) < p.x + x + half)
        return static_cast<float>(window->getWidth()) - half - p.x;
    return x;
}

void SplatFactory::update(UpdateContext& context)
{
    std::vector<engine::RefPtr<Splat>> expired;
    std::size_t i = 0;
    while (i < childCount()) {
        engine::RefPtr<Splat> splat = static_cast<Splat*>(childAt(i));
        // Quirk: dead splat leaves next update
        if (splat->lifeLeft() < 0.0f) {
            expired.push_back(splat);
            removeChild(splat.get());
            continue;
        }
        splat->update(context);
        ++i;
    }
    for (const engine::RefPtr<Splat>& splat : expired) {
        splat->fireEndCallback();
        splat->removeAllChildren();
        splat->removeAllControllers();
        m_pool.push_back(splat.get());
    }
}

void SplatFactory::computeBounds()
{
    setBounds(Rect(0.0f, 0.0f, 0.0f, 0.0f));
    SceneObject::recomputeAggregateFlags(BoundsDirty);
}
