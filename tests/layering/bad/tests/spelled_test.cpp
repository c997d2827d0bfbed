#include "game/services/Service.h"
#include "../engine/Base.h"
