// The screen as the renderer sees it: a picture it can lock and draw into,
// and present once a frame.
#pragma once

#include "platform/SurfaceBase.h"

class Display : public SurfaceBase {
public:
    virtual void present() = 0;
};
