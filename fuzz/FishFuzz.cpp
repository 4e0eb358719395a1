// The fish file reader on any bytes: the template it reads makes a pool of
// the game's fish of the class the file names (a plain computer fish under
// a name the game has no class for), which spawn by a band, in schools when
// the file asks, and swim frames on the fake stage; one frame is drawn at
// the end.
#include "fuzz/FuzzHost.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"

#include "engine/core/Exception.h"
#include "game/fish/AIFish.h"
#include "game/fish/FishClassRegistry.h"
#include "game/fish/FishType.h"

#include <memory>

namespace {

constexpr int poolSize = 6;
constexpr int frameCount = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    FakeStage stage;
    FakeGameServices services(&stage);
    auto type = std::make_unique<FishType>();
    try {
        type->load(path, poolSize);
    } catch (const engine::Exception&) {
    }
    const std::string className = type->getName();
    const bool gameClass = FishClassRegistry::isRegistered(className);
    if (!gameClass)
        FishClassRegistry::addTestClass(className, [] { return new AIFish; });
    FishType& pooled = stage.addFishType(std::move(type));
    // A pool whose images fail ends the stage's load with the engine's error.
    bool made = true;
    try {
        pooled.createPool();
    } catch (const engine::Exception&) {
        made = false;
    }
    if (made) {
        pooled.addSpawnInfo(SpawnBand { 0.0f, poolSize, 0.0f, 0.2f });
        pooled.spawnInitial(stage);
        for (int i = 0; i < frameCount; ++i)
            stage.frame(0.1f);
        fuzz::runFrames(session, &stage.root(), 1);
    }
    if (!gameClass)
        FishClassRegistry::removeTestClass(className);
    return 0;
}
