#include "engine/ui/FrameAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "host/Files.h"

#include <algorithm>
#include <utility>

FrameAnim::FrameAnim() { Selector::select(-1, 0.0f, true); }

int FrameAnim::loadFrames(const std::string& base, const std::string& extension, int first)
{
    const std::string ext = extension.empty() ? ".png" : extension;
    for (int i = first;; ++i) {
        const std::string path = base + std::to_string(i) + ext;
        if (!host::fileExists(path))
            break;
        Surface* image = Engine::instance()->getImage(path);
        if (!image)
            break;
        addChild(new ImageSprite(image));
    }
    return finishLoad();
}

int FrameAnim::finishLoad()
{
    if (count() > 0) {
        Selector::select(0, 0.0f, true);
        setBounds(childAt(0)->getBounds());
    }
    setOwnFlags(Drawable | NeedsUpdate);
    resetRange();
    return count();
}

void FrameAnim::setFramesCentered(int mode)
{
    for (std::size_t i = 0; i < childCount(); ++i) {
        if (auto* frame = dynamic_cast<ImageSprite*>(childAt(i))) {
            frame->image()->setPivotMode(mode);
            frame->computeBounds();
        }
    }
}

void FrameAnim::setFrame(int index)
{
    if (index < 0 || index >= count())
        index = count() - 1;
    m_framePos = static_cast<float>(index);
}

void FrameAnim::setRange(int first, int last)
{
    m_rangeFirst = std::min(std::max(first, 0), count() - 1);
    m_rangeLast = std::min(std::max(last, 0), count() - 1);
    if (m_rangeFirst > m_rangeLast)
        std::swap(m_rangeFirst, m_rangeLast);
}

void FrameAnim::resetRange()
{
    m_rangeFirst = 0;
    m_rangeLast = count() - 1;
}

void FrameAnim::update(UpdateContext& context)
{
    // Without frames the range is empty and the wrap below would never end.
    if (count() == 0)
        return;
    if (m_playing)
        m_framePos += m_frameRate * context.dt;
    int d = static_cast<int>(m_framePos);
    const int n = m_rangeLast - m_rangeFirst + 1;
    if (d > m_rangeLast) {
        if (m_looping) {
            while (static_cast<int>(m_framePos) > m_rangeLast)
                m_framePos -= static_cast<float>(n);
            d = static_cast<int>(m_framePos);
        } else {
            m_playing = false;
            d = m_rangeLast;
            m_framePos = static_cast<float>(d);
        }
    }
    if (d < m_rangeFirst) {
        if (m_looping) {
            while (static_cast<int>(m_framePos) < m_rangeFirst)
                m_framePos += static_cast<float>(n);
            d = static_cast<int>(m_framePos);
        } else {
            m_playing = false;
            d = m_rangeFirst;
            m_framePos = static_cast<float>(d);
        }
    }
    Selector::select(d, 0.0f, true);
    Selector::update(context);
}
