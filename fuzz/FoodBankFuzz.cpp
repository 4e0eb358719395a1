// The food-bank file on any bytes: read, grown, written and read back,
// which must give the same total.
#include "fuzz/FuzzHost.h"

#include "game/flow/FoodBank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("config\\foodBank.dat", data, size);
    FoodBank bank;
    bank.load(path);
    bank.rankTitle();
    bank.saversUnlocked();
    bank.add(size > 4 ? data[4] * 1000u : 0u);
    bank.save(path);
    FoodBank again;
    again.load(path);
    if (again.points() != bank.points())
        __builtin_trap();
    return 0;
}
