// A frame animation whose frames can be recoloured by an HSV offset filter.
// Each recoloured frame is made once and shared through the engine's image
// cache, so fish of several colours share one strip on disk.
#pragma once

#include "engine/ui/FrameAnim.h"
#include "engine/ui/HsvOffsetFilter.h"

class AnimImage : public FrameAnim {
public:
    // Without a filter, FrameAnim::loadFrames. With one, frame i's image is
    // cached under the filter's cache name for base + (i + 1); an image not
    // cached yet is read from its file, recoloured and cached. Loading stops
    // at the first frame neither cached nor on disk. Returns the frame count.
    virtual int loadFramesTinted(
        const std::string& base, const std::string& extension, int first, HsvOffsetFilter* filter);
};
