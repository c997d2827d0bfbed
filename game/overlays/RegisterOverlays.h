#pragma once

// Registers the pause overlay, the power-up panel with its shop, the instruction layer
// and the hint replay with the game layer's parts (gameplay/GameLayerParts.h).
void registerOverlays();
