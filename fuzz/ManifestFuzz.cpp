// The stage manifest reader on any bytes; every stage and fish change it
// reads is looked up as the map and the stage loads do.
#include "fuzz/FuzzHost.h"

#include "engine/core/Exception.h"
#include "game/flow/StageList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    StageList list;
    try {
        list.loadManifest(fuzz::writeInput("config\\stages\\input.xml", data, size));
    } catch (const engine::Exception&) {
        // A syntax error: what came before it stays.
    }
    for (int i = 0; i < list.stageCount(); ++i)
        if (list.stageAt(i).index != i + 1)
            __builtin_trap();
    for (const FishChange& change : list.fishChanges())
        if (!list.findFishChange(change.name) || change.firstStage > list.stageCount())
            __builtin_trap();
    return 0;
}
