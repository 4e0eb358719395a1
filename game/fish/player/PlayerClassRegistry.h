// Makes the player fish from the class name its player file gives: the
// plain player or one of its forms. The map fills itself at the first
// createPlayer and matches names exactly, case included.
#pragma once

#include <functional>
#include <string>

class PlayerFish;

// Constructs a player of one class; createPlayer names it.
using PlayerCreator = std::function<PlayerFish*()>;

// A new player (no reference taken) whose class name is the key; none for
// a name that is not registered.
PlayerFish* createPlayer(const std::string& className);

// Fills the map with the player classes.
void registerPlayerClasses();
void addPlayerClass(const std::string& className, PlayerCreator creator);
