// A cursor service that tests and tools move by hand: the pointer is at the
// client point they set, warps move it there and are kept, and the display
// count is counted.
#pragma once

#include "host/Cursor.h"

#include <vector>

class HandCursor : public host::Cursor {
public:
    host::Point position(host::WindowHandle) override { return at; }
    void warp(host::WindowHandle, host::Point p) override
    {
        at = p;
        warps.push_back(p);
    }
    void confine(host::WindowHandle, const host::Rect&) override { }
    void release() override { }
    int show(bool show) override { return count += show ? 1 : -1; }
    void setArrow() override { }
    void dropPendingMotion() override { }

    host::Point at { 325, 265 };
    std::vector<host::Point> warps;
    int count = 0;
};
