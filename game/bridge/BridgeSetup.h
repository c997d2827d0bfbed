#pragma once

// Connects the bridges to the game layer's parts registry: the ad layer as the level scene's
// video layer, the highest-unlocked-level report and the analytics events. Idempotent.
void installBridgeParts();

// Called by the renderer's first native initialisation, before the application object is made.
// The native library defines it (its first screen and stand-in screens); the default only
// installs the bridge parts.
void PlankfallLibraryWillLaunch();
