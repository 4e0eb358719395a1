// Computer fish for the fish tests on strips of blank frames in a temporary
// folder, read by an engine whose images are as large as the "WxH" that
// starts their file names, so that every bound and rectangle is known.
#pragma once

#include "engine/core/SceneDoubles.h"
#include "support/TempDir.h"

#include "engine/ui/AnimImage.h"
#include "game/fish/AIFish.h"

#include <cstdio>
#include <string>

class StripEngine : public TestEngine {
public:
    Surface* loadImage(const std::string& path) override
    {
        int width = 8;
        int height = 4;
        std::sscanf(path.substr(path.find_last_of('/') + 1).c_str(), "%dx%d", &width, &height);
        return new FakeSurface(width, height);
    }
};

// A computer fish that shows its strips to the test.
class StripFish : public AIFish {
public:
    AnimImage* stripAt(int index) const { return strip(index); }
    AnimImage* turnStrip() const { return strip(turnIndex()); }
    AnimImage* eatStrip() const { return strip(eatIndex()); }
    void setDragRate(float rate) { m_dragRate = rate; }
    void setReactionTimer(float seconds) { m_reactionTimer = seconds; }
    void setStateTimer(float seconds) { m_stateTimer = seconds; }
    void setTailBiteable(bool on) { m_isTailBiteable = on; }
    void setCanCollide(bool on) { m_canCollide = on; }
    void setCanBePushed(bool on) { m_canBePushed = on; }
    float stunTimeLeft() const { return m_stunTime; }
};

// The frame counts of a fish's strips; 0 leaves a strip without files.
struct StripCounts {
    int swim = 8;
    int turn = 0;
    int eat = 0;
    int idle = 0;
};

class Strips {
public:
    // A new stem "<w>x<h><kind><n>." with frames 1 to frames on disk.
    std::string stem(int width, int height, const std::string& kind, int frames)
    {
        const std::string name
            = std::to_string(width) + "x" + std::to_string(height) + kind + std::to_string(m_stems++) + ".";
        for (int i = 1; i <= frames; ++i)
            m_dir.write(name + std::to_string(i) + ".jpg", "");
        return m_dir.file(name);
    }

    // A fish of width x height frames at scale 1, its strips loaded.
    template <class Fish = StripFish>
    engine::RefPtr<Fish> fish(int width, int height, const StripCounts& counts)
    {
        engine::RefPtr<Fish> f = new Fish();
        f->loadAnims(stem(width, height, "swim", counts.swim), stem(width, height, "turn", counts.turn),
            stem(width, height, "eat", counts.eat),
            counts.idle ? stem(width, height, "idle", counts.idle) : "");
        return f;
    }

    StripEngine engine;

private:
    TempDir m_dir;
    int m_stems = 0;
};
