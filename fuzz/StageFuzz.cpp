// The stage file on any bytes: a stage manager loads it one step at a time
// as the game does (the sample player and fish files it names are there),
// and a stage that loads is built, shows its start screen and plays frames
// under a moving cursor; one frame is drawn at the end. The load's errors
// are the engine's exceptions.
#include "fuzz/FuzzHost.h"
#include "support/FakeGameServices.h"
#include "support/HandCursor.h"

#include "engine/core/Exception.h"
#include "game/fish/FishType.h"
#include "game/flow/NoGameFlow.h"
#include "game/flow/stage/StageMgr.h"
#include "host/Services.h"

namespace {

constexpr int frameCount = 30;
// Pools past this many fish only make a run slow, not different.
constexpr int mostPooledFish = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    fuzz::writeInput("stage.xml", data, size);
    NoGameFlow flow;
    engine::RefPtr<StageMgr> stage = new StageMgr(flow);
    FakeGameServices services(stage.get());
    HandCursor cursor;
    host::services().cursor = &cursor;
    try {
        stage->beginLoad(".");
        stage->loadStep();
        stage->loadStep();
        int pooled = 0;
        for (const auto& type : stage->fishTypes())
            pooled += type->getPoolSize();
        if (pooled <= mostPooledFish) {
            while (!stage->isLoaded())
                stage->loadStep();
            stage->init();
            stage->showStartScreen();
            stage->startPlay();
            for (int i = 0; i < frameCount; ++i) {
                cursor.at.x = 100 + 17 * i % 500;
                cursor.at.y = 60 + 11 * i % 400;
                fuzz::runFrames(session, stage.get(), 1);
            }
            stage->teardown();
        }
    } catch (const engine::Exception&) {
    }
    host::services().cursor = nullptr;
    return 0;
}
