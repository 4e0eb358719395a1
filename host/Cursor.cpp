#include "host/Cursor.h"

#include <algorithm>

namespace host {

Rect toWindowRect(const ClientScale& scale, const Rect& client)
{
    Point first = scale.toWindow({ client.left, client.top });
    Point last = scale.toWindow({ client.right - 1, client.bottom - 1 });
    return { first.x, first.y, last.x + 1, last.y + 1 };
}

Point keepInside(Point p, const Rect& rect)
{
    return { std::max(rect.left, std::min(p.x, rect.right - 1)),
        std::max(rect.top, std::min(p.y, rect.bottom - 1)) };
}

} // namespace host
