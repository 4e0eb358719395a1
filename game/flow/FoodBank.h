// The food bank: the points the player has eaten over every game, kept in
// its own 4-byte file. It names the player's rank and unlocks the screen
// savers.
#pragma once

#include <cstdint>
#include <string>

class FoodBank {
public:
    static constexpr std::uint32_t kMaxPoints = 10000000;

    std::uint32_t points() const { return m_points; }
    // Adds points; the total stops at kMaxPoints.
    void add(std::uint32_t points);

    // Replaces the file with the total, 4 bytes little-endian; a file that
    // cannot be written is skipped.
    void save(const std::string& path) const;
    // Reads the total from the file, taking the bytes it holds as they are;
    // without a file the total becomes 0 and the file is written at once.
    void load(const std::string& path);

    // The index of the highest unlocked screen saver, 0 to 5.
    int saversUnlocked() const;
    std::string rankTitle() const;
    static std::string saverName(int index);

private:
    std::uint32_t m_points = 0;
};
