#pragma once

// Pictures of the demonstration scene, painted in code so the demo needs no packaged art.
// All premultiplied RGBA; the caller owns the returned texture (one reference).

#include "engine/textures/Texture2D.h"

namespace demo {

eng::Texture2D* makeSky();                 // 1 x 256 vertical sunset gradient
eng::Texture2D* makeHills();               // 512 x 192 rolling silhouette, transparent above
eng::Texture2D* makeSoftDot();             // 64 x 64 round glow
eng::Texture2D* makeSpark();               // 48 x 48 four-pointed star
eng::Texture2D* makeStreak();              // 32 x 8 bright core fading to the sides
eng::Texture2D* makePlank();               // 256 x 56 wooden plank, rounded, with grain
eng::Texture2D* makePlatform();            // 512 x 48 stone ledge
eng::Texture2D* makeButton(bool pressed);  // 320 x 104 rounded green button

}  // namespace demo
