#include "game/flow/FoodBank.h"

#include "host/Files.h"
#include "host/PrintableText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

void FoodBank::add(std::uint32_t points)
{
    // Mended: food bank sum cannot wrap
    m_points = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(m_points) + points, maxPoints));
}

void FoodBank::save(const std::string& path) const
{
    // Mended: food bank never written unread
    if (m_saves != Saves::allowed)
        return;
    const char bytes[4] = { char(m_points), char(m_points >> 8), char(m_points >> 16), char(m_points >> 24) };
    // Mended: food bank replaced whole
    // Mended: failed saves said
    host::saveUserFile(path, std::string_view(bytes, sizeof bytes));
}

void FoodBank::load(const std::string& path)
{
    // Mended: user files regular and bounded
    std::string why;
    std::FILE* file = host::openUserFile(path, why);
    if (!file) {
        m_points = 0;
        // Mended: food bank never written unread
        // Only a file that is not there is made anew: one that is there and
        // cannot be read holds the player's total, which a save of 0 would
        // wipe.
        if (!host::fileMissing(path)) {
            m_saves = Saves::refused;
            // Mended: messages show their whole text
            host::tellOnStderr(path + ": " + why + "; the food bank is not saved in this run");
            return;
        }
        markLoaded();
        save(path);
        return;
    }
    markLoaded();
    unsigned char bytes[4];
    const std::size_t count = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    // Quirk: food bank read unclamped
    // A short file leaves the bytes it lacks as they were.
    for (std::size_t i = 0; i < count; ++i)
        m_points = (m_points & ~(0xffu << (8 * i))) | std::uint32_t(bytes[i]) << (8 * i);
}

void FoodBank::markLoaded()
{
    if (m_saves == Saves::waiting)
        m_saves = Saves::allowed;
}

int FoodBank::saversUnlocked() const
{
    const std::uint32_t from[] = { 500, 1500, 3000, 4000, 10000 };
    return int(std::upper_bound(std::begin(from), std::end(from), m_points) - std::begin(from));
}

std::string FoodBank::rankTitle() const
{
    static const struct {
        std::uint32_t from;
        const char* title;
    } ranks[] = {
        { 9000, "Zorvin Fanatic" },
        { 8000, "Perfect Predator" },
        { 7000, "Champion Chomper" },
        { 6500, "Divine Diner" },
        { 6000, "Ferocious Feeder" },
        { 5500, "Crazy Carnivore" },
        { 5000, "Hardcore Hunter" },
        { 4500, "Expert Eater" },
        { 4000, "Gnarly Gnasher" },
        { 3500, "Sturgeonator" },
        { 3000, "Marine Masticator" },
        { 2500, "Angler Wrangler" },
        { 2000, "Flounder Pounder" },
        { 1500, "Greedy Gobbler" },
        { 1250, "Persistent Predator" },
        { 1000, "Hungry Hunter" },
        { 800, "Minnow Muncher" },
        { 500, "Small Fry" },
        { 300, "Shark-bait" },
        { 100, "Bottom Feeder" },
    };
    for (const auto& rank : ranks)
        if (m_points >= rank.from)
            return rank.title;
    return "Newbie Nibbler";
}

std::string FoodBank::saverName(int index)
{
    static const char* const names[]
        = { "Sunken Treasure", "Starfish Reef", "Underwater Cave", "Deep Sea", "Lost City" };
    return index >= 0 && index < int(std::size(names)) ? names[index] : "Shark Reef";
}
