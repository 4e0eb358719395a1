// The big fly-by: crosses once and leaves, like every fly-by fish.
#pragma once

#include "game/fish/kinds/FlyByFish.h"

class Shark : public FlyByFish { };
