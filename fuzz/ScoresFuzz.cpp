// A score file on any bytes, read in both layouts: each table stays in
// order and within ten entries; topped up, given a name entry and written,
// it reads back to the same scores and best stage.
#include "fuzz/FuzzHost.h"

#include "game/flow/ScoreTable.h"
#include "host/Files.h"

#include <cstring>
#include <string>

namespace {

void checkOrder(const ScoreTable& table)
{
    if (table.count() < 0 || table.count() > ScoreTable::maxEntries)
        __builtin_trap();
    for (int i = 1; i < table.count(); ++i)
        if (table.scoreAt(i - 1) < table.scoreAt(i))
            __builtin_trap();
    if (table.scoreAt(table.count()) != -1 || table.nameAt(table.count()).size() != 0)
        __builtin_trap();
    for (int i = 0; i < table.count(); ++i)
        if (table.nameAt(i).size() > 16)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Session session;
    const std::string path = fuzz::writeInput("config\\scoreNormal.dat", data, size);
    ScoreTable legacy;
    legacy.loadLegacy(path);
    checkOrder(legacy);

    ScoreTable table;
    table.load(path);
    checkOrder(table);
    table.fillDefaults("Sephi");
    // A name entry of the input's first bytes, long names cut.
    table.insert(
        std::string(reinterpret_cast<const char*>(data), size < 20 ? size : 20), size > 4 ? data[4] : 0);
    checkOrder(table);
    if (table.count() != ScoreTable::maxEntries)
        __builtin_trap();
    table.save(path);

    // A file of an unknown version stays as it was; any other is written.
    std::FILE* file = host::openFile(path, "rb");
    unsigned char start[8] = {};
    const bool written = file && std::fread(start, 1, sizeof start, file) == sizeof start
        && std::memcmp(start, "\xed\xfe\0\0\2\0\0\0", 8) == 0;
    if (file)
        std::fclose(file);
    const bool unknownVersion = size >= 4 && std::memcmp(data, "\xed\xfe\0\0", 4) == 0
        && (size < 8 || std::memcmp(data + 4, "\2\0\0\0", 4) != 0);
    if (written == unknownVersion)
        __builtin_trap();
    if (!written)
        return 0;
    ScoreTable again;
    again.load(path);
    if (again.count() != table.count() || again.bestStage() != table.bestStage())
        __builtin_trap();
    for (int i = 0; i < table.count(); ++i)
        if (again.scoreAt(i) != table.scoreAt(i))
            __builtin_trap();
    return 0;
}
