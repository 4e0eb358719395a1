// The player file reader on any bytes, onto the fake stage: the player it
// hands over (the last of the file's, if any) gets one size level, respawns
// and runs frames under steering that goes round a square, with clicks and
// keys between frames; one frame is drawn at the end.
#include "fuzz/FuzzHost.h"
#include "support/FakeGameServices.h"
#include "support/FakeStage.h"

#include "engine/core/Exception.h"
#include "engine/core/FileStreams.h"
#include "engine/core/XmlReader.h"
#include "game/fish/player/PlayerFish.h"
#include "game/fish/player/PlayerFishReader.h"
#include "host/Services.h"
#include "support/HandCursor.h"

namespace {

constexpr int frameCount = 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("input.xml", data, size);
    FakeStage stage;
    FakeGameServices services(&stage);
    HandCursor cursor;
    host::services().cursor = &cursor;
    {
        PlayerFishReader reader(stage);
        FileInputStream stream(path);
        try {
            parseXml(reader, stream);
        } catch (const engine::Exception&) {
        }
    }
    PlayerFish* player = stage.playerFish();
    if (player != &stage.player()) {
        player->addSizeLevel(0.5f, 1.0f, 0);
        player->respawn();
        for (int i = 0; i < frameCount; ++i) {
            // Ten frames each right, down, left and up.
            const int side = i / 10 % 4;
            cursor.at.x += side == 0 ? 15 : side == 2 ? -15 : 0;
            cursor.at.y += side == 1 ? 15 : side == 3 ? -15 : 0;
            if (i % 7 == 0)
                player->onLeftButtonDown();
            if (i % 7 == 3)
                player->onLeftButtonUp();
            if (i % 9 == 0)
                player->onRightButtonDown();
            if (i % 11 == 0)
                player->keyDown(i % 2 ? 17 : 32);
            stage.frame(1.0f / 30.0f);
        }
        fuzz::runFrames(session, &stage.root(), 1);
    }
    host::services().cursor = nullptr;
    return 0;
}
