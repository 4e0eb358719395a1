// One high-score table of ten entries (normal games or time attack) with the
// best stage reached in its mode, and its score file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One entry: the name field as stored (a 16-character name fills it without
// a terminating zero) and the score.
struct ScoreEntry {
    std::array<char, 16> name {};
    std::uint32_t score = 0;
};

class ScoreTable {
public:
    static constexpr int maxEntries = 10;
    static constexpr std::uint32_t fileMagic = 0xFEED;
    static constexpr std::uint32_t fileVersion = 2;

    int count() const { return int(m_entries.size()); }
    // The score at the rank, or -1 at or past the count.
    std::int64_t scoreAt(int index) const;
    // The name at the rank, or "" at or past the count.
    std::string nameAt(int index) const;
    // How many entries score more: where insert would place the score.
    int rankOf(std::uint32_t score) const;
    // A new entry (the name cut to 16 characters) goes before the first
    // entry it equals or beats; the table then keeps its first ten.
    void insert(const std::string& name, std::uint32_t score);

    int bestStage() const { return m_bestStage; }
    // Keeps the higher of the two.
    void updateBestStage(int stage);

    // Replaces the file whole with the table once a load has read the file
    // or found none (see load); otherwise nothing is written. A write that
    // fails is said in one line on standard error.
    void save(const std::string& path) const;
    // Inserts the entries of the file and takes its best stage. A file of
    // another layout is read as the legacy one. Saves are allowed from then
    // on when the file was read or no file of that name exists; a file that
    // is there but cannot be opened, is no regular file, is longer than
    // host::maxUserFileBytes or has an unknown version leaves the table as
    // it was, says so in one line on standard error, and is never written
    // for the rest of the run.
    void load(const std::string& path);
    // The legacy layout, read in text mode: the best stage, then records
    // of 15 name bytes, one ignored byte and the score.
    void loadLegacy(const std::string& path);
    // Lets saves write as after a load that read its file (a table that
    // never loads one: tests); a table whose load refused its file stays
    // refused.
    void markLoaded();

    // Tops the table up to ten entries of the name, scoring 3000, 2800,
    // 2600 and on, 200 less each, every one placed by its score.
    void fillDefaults(const std::string& name);

private:
    enum class Saves { waiting, allowed, refused };

    // Opens the file as a user file (host::openUserFile). One that does not
    // open gives none: missing, it allows saves; anything else refuses them.
    std::FILE* openScoreFile(const std::string& path);
    // The legacy records from the file, which it closes.
    void readLegacy(std::FILE* file);
    void refuse(const std::string& path, const std::string& why);

    std::vector<ScoreEntry> m_entries;
    int m_bestStage = 0;
    Saves m_saves = Saves::waiting;
};

// The names the default entries take: "Sephi" in the normal table, "Mirk" in
// the timed one.
void fillDefaultScores(ScoreTable& normal, ScoreTable& timed);
