#pragma once

// The GL state cache and frame counters. Every GL call in the engine goes through a current context
// made by the host; without one (headless runs, tests) hasContext() is false and drawing returns at
// once, while everything else (textures' pixels, node logic) keeps working.

#include <cstddef>
#include <cstdint>

#include "engine/base/Types.h"
#include "engine/math/Mat4.h"

namespace eng::gl {

bool hasContext();
// The host calls this after making its GL ES 2.0 context current (true) and before destroying it.
void setHasContext(bool has);
// Counts the contexts made so far: a GL name from an earlier generation means nothing (or another
// object) in the current context, so it must be neither used nor deleted.
unsigned contextGeneration();

// Vertex attribute locations fixed for every program.
enum VertexAttrib : unsigned { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoords = 2 };
enum VertexAttribFlag : unsigned {
  kFlagNone = 0,
  kFlagPosition = 1u << 0,
  kFlagColor = 1u << 1,
  kFlagTexCoords = 1u << 2,
  kFlagPosColorTex = kFlagPosition | kFlagColor | kFlagTexCoords,
};

// `opaqueSource`: what is drawn has alpha 1 everywhere (an opaque texture at full opacity), so alpha
// blending gives the source and GL's blending is left off; currentBlend() still says what was asked.
void blendFunc(unsigned src, unsigned dst, bool opaqueSource = false);
void bindTexture2D(unsigned name);
// Forgets a deleted texture so a later texture reusing the name gets bound again.
void deleteTexture(unsigned name);
// A texture's own sampling (smooth: linear, else nearest), set on it (it is bound).
void setTextureSampling(unsigned name, bool smooth);
// Binds for a draw: with `texelForPixel` (the drawing puts each texel exactly on one pixel) the
// texture samples nearest, which gives the very same pixels as linear there and costs less in
// software GL; otherwise it samples as its own setting says.
void bindTextureForDrawing(unsigned name, bool texelForPixel);
// Shortcuts that leave every pixel as it was and cost less in software GL: nearest sampling for
// drawings that land texel for pixel, no blending for opaque pictures at full opacity
// (blendFunc with opaqueSource). On by default; off for comparing costs.
void setPixelShortcuts(bool enabled);
bool pixelShortcuts();
// Whether triangles between these vertices (positions in the coordinates `mvp` maps to clip space,
// texture coordinates in 0..1 of a texture of the size given) land texel for pixel on the frame's
// viewport: every texel centre on a pixel centre, one texel a pixel each way (mirrored or not).
// The vertices are `count` records of `stride` bytes with two floats at each offset.
bool isTexelForPixel(const Mat4& mvp, const void* vertices, std::size_t count, std::size_t stride,
                     std::size_t positionOffset, std::size_t texCoordOffset, int textureWidth,
                     int textureHeight);
bool isTexelForPixel(const Mat4& mvp, const V2F_C4B_T2F_Quad& quad, int textureWidth, int textureHeight);
void enableVertexAttribs(unsigned flags);
// Points the position, colour and texture-coordinate attributes at interleaved vertices.
void vertexPointers(const V2F_C4B_T2F* vertices);
// Draws `count` quads as two triangles each, in one counted draw call.
void drawQuads(const V2F_C4B_T2F_Quad* quads, std::size_t count);
void useProgram(unsigned program);
// The blend function last set through blendFunc() (DISABLE when blending is off).
BlendFunc currentBlend();
// After anything outside the cache touched GL state, or a new context.
void invalidateStateCache();

// Projection of design points to clip space, set once per frame (or per render target), after the
// viewport (read here for isTexelForPixel).
void setProjection(const Mat4& projection);
const Mat4& projection();
// projection * model-view of the node being drawn; the scene graph sets it before each draw(), and
// GLProgram::setUniformsForBuiltins() and the primitives use it.
void setCurrentMVP(const Mat4& mvp);
const Mat4& currentMVP();

// Draw calls counted since the frame began (the director calls beginFrame() before drawing), so
// after a frame was drawn: that frame's draw calls.
void addDrawCalls(unsigned n);
void beginFrame();
unsigned drawCallsLastFrame();

}  // namespace eng::gl
