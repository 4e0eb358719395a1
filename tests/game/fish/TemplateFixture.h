// Templates with pools for the template and spawning tests: a computer fish
// that notes its configuration calls, an engine whose every frame is 40 x 26,
// fish files in a temporary folder, and the fake stage named current.
#pragma once

#include "engine/core/SceneDoubles.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"
#include "support/TempDir.h"

#include "game/fish/AIFish.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/FishType.h"

#include <memory>
#include <string>
#include <vector>

// A computer fish that notes the template's calls on it.
class NotingFish : public AIFish {
public:
    explicit NotingFish(std::vector<std::string>* notes = nullptr)
        : m_notes(notes)
    {
    }

    void setFishScale(float scale) override
    {
        note("setFishScale");
        AIFish::setFishScale(scale);
    }
    void setSize(float size) override
    {
        note("setSize");
        AIFish::setSize(size);
    }
    void setSpeeds(float maxX, float maxY, float minX, float minY, float accel, float drag) override
    {
        note("setSpeeds");
        AIFish::setSpeeds(maxX, maxY, minX, minY, accel, drag);
    }
    void setFoodValue(float value) override
    {
        note("setFoodValue");
        AIFish::setFoodValue(value);
    }
    void setSight(float dist, float angle) override
    {
        note("setSight");
        AIFish::setSight(dist, angle);
    }
    void setHsvFilter(HsvOffsetFilter* filter) override
    {
        note("setHsvFilter");
        AIFish::setHsvFilter(filter);
    }
    void setAnimPath(const std::string& path) override
    {
        note("setAnimPath");
        AIFish::setAnimPath(path);
    }
    void setCollisionRect(const CollisionRect& rect) override
    {
        note("setCollisionRect");
        AIFish::setCollisionRect(rect);
    }
    void setHotSpot(float l, float t, float r, float b) override
    {
        note("setHotSpot");
        AIFish::setHotSpot(l, t, r, b);
    }
    void setTailSpot(const CollisionRect& rect) override
    {
        note("setTailSpot");
        AIFish::setTailSpot(rect);
    }
    void setHypnoFx(const HypnoFx& fx) override
    {
        note("setHypnoFx");
        AIFish::setHypnoFx(fx);
    }
    void createEffects() override
    {
        note("createEffects");
        AIFish::createEffects();
    }
    void setSound(const std::string& name, float pitch) override
    {
        note("setSound");
        AIFish::setSound(name, pitch);
    }
    void setWanderFreqs(const Vec2& m, const Vec2& s) override
    {
        note("setWanderFreqs");
        AIFish::setWanderFreqs(m, s);
    }
    void setChaseFreqs(const Vec2& m, const Vec2& s) override
    {
        note("setChaseFreqs");
        AIFish::setChaseFreqs(m, s);
    }
    void setRunFreqs(const Vec2& m, const Vec2& s) override
    {
        note("setRunFreqs");
        AIFish::setRunFreqs(m, s);
    }
    void setSightCheckFreq(float seconds) override
    {
        note("setSightCheckFreq");
        AIFish::setSightCheckFreq(seconds);
    }
    void setFishType(FishType* type) override
    {
        note("setFishType");
        AIFish::setFishType(type);
    }

    void setEatenCount(int count) { m_eatenCount = count; }
    FishType* fishType() const { return m_fishType; }

private:
    void note(const char* call)
    {
        if (m_notes)
            m_notes->push_back(call);
    }

    std::vector<std::string>* m_notes;
};

class FrameEngine : public TestEngine {
public:
    Surface* loadImage(const std::string& path) override
    {
        loads.push_back(path);
        return new FakeSurface(40, 26);
    }
};

// The class name the tests register NotingFish under.
inline const std::string testClass = "TestFish";

// A fake stage named current, an engine, a folder of fish files and strips,
// and NotingFish registered while it lives.
class TemplateFixture {
public:
    TemplateFixture()
    {
        FishClassRegistry::addTestClass(testClass, [this] { return new NotingFish(&notes); });
    }
    ~TemplateFixture() { FishClassRegistry::removeTestClass(testClass); }
    TemplateFixture(const TemplateFixture&) = delete;
    TemplateFixture& operator=(const TemplateFixture&) = delete;

    // A fish file of the test class with 8 blank 40 x 26 swim frames and the
    // given attributes of its fish element (and elements after it).
    std::string fishFile(const std::string& attributes, const std::string& more = "")
    {
        for (int i = 1; i <= 8; ++i)
            dir.write("strips/swim/swim_cycle." + std::to_string(i) + ".jpg", "");
        return dir.write("fish.xml",
            "<fishFile><fish class=\"" + testClass + "\" animPath=\"" + dir.path() + "/strips/\" "
                + attributes + "/>" + more + "</fishFile>");
    }

    // A template read from such a file, handed to the stage, its pool made.
    FishType& pooled(int poolSize, const std::string& attributes = "", const std::string& more = "")
    {
        auto type = std::make_unique<FishType>();
        type->load(fishFile(attributes, more), poolSize);
        type->createPool();
        return stage.addFishType(std::move(type));
    }

    NotingFish& fish(const FishType& type, std::size_t i) const
    {
        return static_cast<NotingFish&>(*type.pool().at(i));
    }

    FrameEngine engine;
    TempDir dir;
    FakeStage stage;
    FakeGameServices services { &stage };
    std::vector<std::string> notes;
};
