#include "engine/ui/FrameAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/ImageSprite.h"
#include "host/Files.h"

#include <algorithm>
#include <cmath>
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
    // Mended: reversed range swapped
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
    // Mended: frameless animation not updated
    // Without frames the range is empty and the wrap below would never end.
    if (count() == 0)
        return;
    if (m_playing)
        m_framePos += m_frameRate * context.dt;
    // Mended: frame positions stay in range
    // A huge rate or a long frame could leave the position far past an end,
    // where the wrap one lap at a time never ends, or not finite at all. The
    // ends are tested on the truncated float, which agrees with the truncated
    // int wherever that fits, and whole laps are dropped by fmod first.
    if (!std::isfinite(m_framePos))
        m_framePos = static_cast<float>(m_rangeFirst);
    const float first = static_cast<float>(m_rangeFirst);
    const float last = static_cast<float>(m_rangeLast);
    const float n = static_cast<float>(m_rangeLast - m_rangeFirst + 1);
    if (std::trunc(m_framePos) > last) {
        if (m_looping) {
            const double past = static_cast<double>(m_framePos) - (last + 1.0f);
            if (past >= n)
                m_framePos = static_cast<float>(last + 1.0f + std::fmod(past, n));
            while (std::trunc(m_framePos) > last)
                m_framePos -= n;
        } else {
            m_playing = false;
            m_framePos = last;
        }
    }
    if (std::trunc(m_framePos) < first) {
        if (m_looping) {
            const double before = first - static_cast<double>(m_framePos);
            if (before > n)
                m_framePos = static_cast<float>(first - std::fmod(before, n));
            while (std::trunc(m_framePos) < first)
                m_framePos += n;
        } else {
            m_playing = false;
            m_framePos = first;
        }
    }
    Selector::select(static_cast<int>(m_framePos), 0.0f, true);
    Selector::update(context);
}
