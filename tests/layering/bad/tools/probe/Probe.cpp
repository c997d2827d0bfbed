#include "engine/Base.h"
#include "gameplay/Game.h"
