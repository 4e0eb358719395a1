/*
 * Keeps a tally of live objects and deletes an object when its last reference goes.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
    int g_liveObjects = 0;
}

Object::Object() { ++g_liveObjects; }

Object::Object(const Object& other)
    : Interface()
    , m_refCount(other.m_refCount)
{
    ++g_liveObjects;
}

Object& Object::operator=(const Object& other)
{
    m_refCount = other.m_refCount;
    return *this;
}

Object::~Object() { --g_liveObjects; }

void Object::release()
{
    // An object never referenced goes from 0 to -1 here and is deleted too.
    if (--m_refCount <= 0)
        delete this;
}

int Object::liveCount() { return g_liveObjects; }

} // namespace engine
