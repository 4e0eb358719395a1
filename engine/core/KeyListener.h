// Something that wants keys: the root window offers each key to its
// listeners, the most recently added first, until one handles it.
#pragma once

#include "engine/core/Object.h"

class KeyListener : public virtual engine::Interface {
public:
    // Each returns true when it handled the key (a Windows virtual-key code).
    virtual bool keyDown(int key) = 0;
    virtual bool keyUp(int key) = 0;

protected:
    ~KeyListener() = default;
};
