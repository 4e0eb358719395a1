// The food bank: the points the player has eaten over every game, kept in
// its own 4-byte file. It names the player's rank and unlocks the screen
// savers.
#pragma once

#include <cstdint>
#include <string>

class FoodBank {
public:
    static constexpr std::uint32_t maxPoints = 10000000;

    std::uint32_t points() const { return m_points; }
    // Adds points; the total stops at maxPoints.
    void add(std::uint32_t points);

    // Replaces the file with the total, 4 bytes little-endian, once a load
    // has read the file or found none; before that, and after a load that
    // found a file it could not open, nothing is written. A file that cannot
    // be written is skipped, said in one line on standard error.
    void save(const std::string& path) const;
    // Reads the total from the file, taking the bytes it holds as they are;
    // without a file of that name the total becomes 0 and the file is
    // written at once. A file that is there but cannot be opened, is no
    // regular file or is longer than host::maxUserFileBytes also gives 0,
    // one line on standard error, and no saves from now on.
    void load(const std::string& path);
    // Lets saves write as after a load that read its file (a bank that never
    // loads one: tests); a bank whose load refused its file stays refused.
    void markLoaded();

    // The index of the highest unlocked screen saver, 0 to 5.
    int saversUnlocked() const;
    std::string rankTitle() const;
    static std::string saverName(int index);

private:
    // Whether saves write: not before a load, and never again once a load
    // met a file it could not open.
    enum class Saves { waiting, allowed, refused };

    std::uint32_t m_points = 0;
    Saves m_saves = Saves::waiting;
};
