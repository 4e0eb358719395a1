// The fun facts reader on any bytes; every fact it reads, and some past the
// end, is wrapped in the complete screen's font and width.
#include "fuzz/FuzzHost.h"

#include "engine/core/Font.h"
#include "game/flow/FunFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    FunFacts facts;
    facts.load(fuzz::writeInput("config\\toolTips\\input.xml", data, size));
    engine::RefPtr<Font> font = new Font(session.engine);
    font->load("resources\\menus\\infoText14.xml");
    const int count = int(facts.facts().size());
    for (int i = -1; i <= count + 1; ++i)
        facts.wrapFact(*font, i, 370);
    facts.randomFact(*font, 370);
    return 0;
}
