// What the frame benchmarks share: the back buffer as the display keeps it
// (640 x 480, rows padded to 672 pixels), one frame timed over fifteen
// repetitions, and the summary line with the median and its share of the
// 1/30 s frame period.
#pragma once

#include <functional>
#include <string>

class SurfaceBase;

// Times `frame` as the benchmark `name`, with `prepare` (when given) run
// untimed before each frame, then prints "name: N us, F of the period" with
// the median and returns the median in microseconds. The caller has
// initialised the benchmark library; each call times its own frame alone.
double printFrameMedian(const std::string& name, const std::function<void(SurfaceBase& backBuffer)>& frame,
    const std::function<void()>& prepare = {});
