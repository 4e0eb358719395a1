// How the game's picture sits in the window: scaled by s and moved by a
// whole-pixel offset (the black bars of a scaled full screen). Every
// conversion between window pixels and the game's client pixels goes
// through here.
#pragma once

namespace host {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct ClientScale {
    double scale = 1.0;
    int offsetX = 0;
    int offsetY = 0;

    // The largest picture of clientWidth x clientHeight that fits the
    // window with its aspect kept, centred between bars.
    static ClientScale fit(int windowWidth, int windowHeight, int clientWidth, int clientHeight);

    // Window pixel that shows the centre of client pixel p: o + floor((g + 0.5) s).
    Point toWindow(Point p) const;
    // Client pixel under the centre of window pixel p: floor((w - o + 0.5) / s).
    // Outside the picture (on a bar) the result lies outside the client area.
    Point toClient(Point p) const;

    // Width and height of the scaled picture in window pixels.
    int pictureWidth(int clientWidth) const;
    int pictureHeight(int clientHeight) const;
};

// Where the picture of the installed display sits; the identity without one.
ClientScale installedClientScale();

} // namespace host
