/*
 * Converts points between window and client pixels with one scale and an offset, and computes both
 * for a given window and client size.
 */
#include "host/ClientScale.h"

#include "host/DisplayDevice.h"
#include "host/Services.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

    int toWindowAxis(int g, double s, int o) { return o + static_cast<int>(std::floor((g + 0.5) * s)); }

    // With s = 1.5 and o = 0, client pixel 1 goes to floor(2.25) = 2, and window pixel 2 comes
    // back as floor(2.5 / 1.5) = 1. A bare cast would round -0.33 to 0 and put a bar pixel inside
    // the picture.
    int toClientAxis(int w, double s, int o) { return static_cast<int>(std::floor((w - o + 0.5) / s)); }

} // namespace

ClientScale ClientScale::fit(int windowWidth, int windowHeight, int clientWidth, int clientHeight)
{
    ClientScale c;
    // Without a usable size the identity is returned, which also avoids dividing by zero.
    if (windowWidth <= 0 || windowHeight <= 0 || clientWidth <= 0 || clientHeight <= 0)
        return c;
    c.scale = std::min(
        static_cast<double>(windowWidth) / clientWidth, static_cast<double>(windowHeight) / clientHeight);
    // The picture sizes read the scale, so it is set first. A 640 x 480 client in 1920 x 1080 gets
    // scale 2.25, width 1440 and offsetX 240.
    c.offsetX = (windowWidth - c.pictureWidth(clientWidth)) / 2;
    c.offsetY = (windowHeight - c.pictureHeight(clientHeight)) / 2;
    return c;
}

Point ClientScale::toWindow(Point p) const
{
    return { toWindowAxis(p.x, scale, offsetX), toWindowAxis(p.y, scale, offsetY) };
}

Point ClientScale::toClient(Point p) const
{
    return { toClientAxis(p.x, scale, offsetX), toClientAxis(p.y, scale, offsetY) };
}

int ClientScale::pictureWidth(int clientWidth) const
{
    return static_cast<int>(std::floor(clientWidth * scale));
}

int ClientScale::pictureHeight(int clientHeight) const
{
    return static_cast<int>(std::floor(clientHeight * scale));
}

ClientScale installedClientScale()
{
    DisplayDevice* display = services().display;
    return display ? display->clientScale() : ClientScale {};
}

} // namespace host
