/*
 * Keeps a short list of scores sorted from highest to lowest and moves it to and from a binary
 * file. Loading tells the current layout from the legacy one by the first word, and both paths
 * feed their records through insert, so the order in the file need not be trusted. Opening and
 * reading also settle m_saves, which decides whether a later save may touch the file.
 */
#include "game/flow/ScoreTable.h"

#include "host/Files.h"
#include "host/PrintableText.h"
#include "host/TextReader.h"

#include <algorithm>
#include <cstdio>

namespace {

// Lowest byte first, whatever the machine's own order: ED FE 00 00 gives 0xFEED. Each byte is
// widened before its shift so that the top one cannot reach a sign bit.
std::uint32_t wordAt(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

// On a short read the word keeps its old value.
bool readWord(std::FILE* file, std::uint32_t& word)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    word = wordAt(bytes);
    return true;
}

// The inverse of wordAt, so the two must change together.
void appendWord(std::string& bytes, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char(word >> shift);
}

// The characters of a name field up to its first zero byte.
std::string fieldName(const unsigned char* field, std::size_t size)
{
    const char* chars = reinterpret_cast<const char*>(field);
    // Without a zero byte find returns the end, and the whole field is the name.
    return std::string(chars, std::find(chars, chars + size, '\0'));
}

} // namespace

std::int64_t ScoreTable::scoreAt(int index) const
{
    // The 64-bit result keeps -1 apart from every 32-bit score.
    return index >= 0 && index < count() ? std::int64_t(m_entries[std::size_t(index)].score) : -1;
}

std::string ScoreTable::nameAt(int index) const
{
    if (index < 0 || index >= count())
        return std::string();
    const std::array<char, 16>& name = m_entries[std::size_t(index)].name;
    return std::string(name.begin(), std::find(name.begin(), name.end(), '\0'));
}

int ScoreTable::rankOf(std::uint32_t score) const
{
    // Relies on the entries being sorted from the highest down. With 3000, 2800 and 2600, a score
    // of 2800 gives rank 1, ahead of the older equal entry.
    const auto beaten = std::find_if(m_entries.begin(), m_entries.end(),
        [score](const ScoreEntry& entry) { return entry.score <= score; });
    return int(beaten - m_entries.begin());
}

void ScoreTable::insert(const std::string& name, std::uint32_t score)
{
    ScoreEntry entry;
    // The entry's name starts all zero, so a shorter name is padded with zeros.
    std::copy_n(name.begin(), std::min(name.size(), entry.name.size()), entry.name.begin());
    entry.score = score;
    m_entries.insert(m_entries.begin() + rankOf(score), entry);
    // A score below all ten is appended as the eleventh and cut off again here.
    if (m_entries.size() > std::size_t(maxEntries))
        m_entries.resize(std::size_t(maxEntries));
}

void ScoreTable::updateBestStage(int stage) { m_bestStage = std::max(m_bestStage, stage); }

void ScoreTable::save(const std::string& path) const
{
    // Mended: scores never written unread
    if (m_saves != Saves::allowed)
        return;
    // Three header words, then 20 bytes an entry: a full table makes 212 bytes.
    std::string bytes;
    appendWord(bytes, fileMagic);
    appendWord(bytes, fileVersion);
    appendWord(bytes, std::uint32_t(m_bestStage));
    for (const ScoreEntry& entry : m_entries) {
        bytes.append(entry.name.data(), entry.name.size());
        appendWord(bytes, entry.score);
    }
    // Mended: scores replaced whole
    // Mended: failed saves said
    host::saveUserFile(path, bytes);
}

void ScoreTable::load(const std::string& path)
{
    std::FILE* file = openScoreFile(path);
    if (!file)
        return;
    std::uint32_t magic = 0;
    if (!readWord(file, magic) || magic != fileMagic) {
        // The word just read is the legacy file's best stage, so reading starts over. A file
        // shorter than four bytes comes here too.
        std::rewind(file);
        readLegacy(file);
        return;
    }
    std::uint32_t version = 0;
    const bool hasVersion = readWord(file, version);
    if (!hasVersion || version != fileVersion) {
        std::fclose(file);
        // Mended: unknown score file kept
        refuse(path, hasVersion ? "has score file version " + std::to_string(version) : "has no version");
        return;
    }
    markLoaded();
    std::uint32_t bestStage = 0;
    if (readWord(file, bestStage))
        m_bestStage = int(bestStage);
    // A trailing partial record is dropped.
    unsigned char record[20];
    // The score follows the 16 name bytes. Records join whatever the table already holds.
    while (std::fread(record, 1, sizeof record, file) == sizeof record)
        insert(fieldName(record, 16), wordAt(record + 16));
    std::fclose(file);
}

void ScoreTable::loadLegacy(const std::string& path)
{
    if (std::FILE* file = openScoreFile(path))
        readLegacy(file);
}

void ScoreTable::readLegacy(std::FILE* file)
{
    // Quirk: legacy scores read in text mode
    // Each CR LF pair of the file reads as one LF, inside the numbers too.
    host::TextReader reader(file);
    markLoaded();
    unsigned char bytes[20];
    // A file too short for this word leaves the best stage as it was.
    if (reader.read(reinterpret_cast<char*>(bytes), 4) == 4)
        m_bestStage = int(wordAt(bytes));
    while (reader.read(reinterpret_cast<char*>(bytes), sizeof bytes) == sizeof bytes)
        insert(fieldName(bytes, 15), wordAt(bytes + 16));
}

void ScoreTable::markLoaded()
{
    if (m_saves == Saves::waiting)
        m_saves = Saves::allowed;
}

std::FILE* ScoreTable::openScoreFile(const std::string& path)
{
    // Mended: user files regular and bounded
    std::string why;
    std::FILE* file = host::openUserFile(path, why);
    if (file)
        return file;
    // Mended: scores never written unread
    // Only a file that is not there may be written: one that cannot be
    // opened holds the player's scores.
    if (host::fileMissing(path))
        markLoaded();
    else
        refuse(path, why);
    return nullptr;
}

void ScoreTable::refuse(const std::string& path, const std::string& why)
{
    // Final for this table, since markLoaded only moves on from waiting.
    m_saves = Saves::refused;
    host::tellOnStderr(path + ": " + why + "; its scores are not saved in this run");
}

void ScoreTable::fillDefaults(const std::string& name)
{
    // Each insert below ten adds one entry, so the loop ends: an empty table gets 3000 down to
    // 1200, a full one nothing. Filling before a load would push out loaded scores under 1200.
    for (std::uint32_t score = 3000; count() < maxEntries; score -= 200)
        insert(name, score);
}

void fillDefaultScores(ScoreTable& normal, ScoreTable& timed)
{
    normal.fillDefaults("Sephi");
    timed.fillDefaults("Mirk");
}
