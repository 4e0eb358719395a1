// Behaviour attached to a scene object from outside: every controller of an
// object runs in each of the object's updates.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/UpdateContext.h"

class SceneObject;

class Controller : public virtual engine::Interface {
public:
    virtual void update(UpdateContext& context, SceneObject* owner) = 0;

protected:
    ~Controller() = default;
};
