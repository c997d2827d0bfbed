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

void blendFunc(unsigned src, unsigned dst);
void bindTexture2D(unsigned name);
// Forgets a deleted texture so a later texture reusing the name gets bound again.
void deleteTexture(unsigned name);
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

// Projection of design points to clip space, set once per frame (or per render target).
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
