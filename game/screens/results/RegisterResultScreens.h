#pragma once

// Registers the level-complete, level-failed and rate-us screens with the game layer's
// parts (gameplay/GameLayerParts.h), and the bridges they answer through.
void registerResultScreens();
