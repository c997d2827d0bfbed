/*
 * Remembers the GL state set through these functions so that repeated settings cost no GL call,
 * and keeps drawing in order with DrawBatch. Functions that touch GL first flush the batch, then
 * compare the request with the shared Cache and send only the difference. Without a context they
 * return before recording anything. Projection, MVP and the draw counter are plain stored values
 * that work without a context.
 */
#include "engine/render/GLState.h"

#include <GLES2/gl2.h>

#include "engine/render/DrawBatch.h"

#include <cstddef>
#include <vector>

namespace eng::gl {
namespace {

struct Cache {
  bool hasContext = false;
  unsigned generation = 0;
  // While false, the fields below say nothing about GL, and the setters send their values even if
  // they look unchanged.
  bool valid = false;
  unsigned blendSrc = 0, blendDst = 0;
  bool blendEnabled = false;
  unsigned texture = 0;
  unsigned attribs = 0;
  unsigned program = 0;
  unsigned draws = 0;
  Mat4 projection;
  Mat4 mvp;
};

Cache& cache() {
  static Cache c;
  return c;
}

// Another drawer is about to change GL state: what the batch holds is drawn first, in order.
inline void flushBatch() {
  if (!DrawBatch::get().empty()) DrawBatch::get().flush();
}

}  // namespace

BlendFunc currentBlend() {
  const Cache& c = cache();
  if (!c.blendEnabled) return BlendFunc::DISABLE;
  return BlendFunc{c.blendSrc, c.blendDst};
}

bool hasContext() {
  return cache().hasContext;
}

void setHasContext(bool has) {
  // Flushed before the flag changes, so quads waiting when the host reports false are still drawn
  // in the old context.
  flushBatch();
  Cache& c = cache();
  // Counts only a change from false to true: reporting true twice in a row is one generation.
  if (has && !c.hasContext) ++c.generation;
  c.hasContext = has;
  invalidateStateCache();
}

unsigned contextGeneration() {
  return cache().generation;
}

void invalidateStateCache() {
  flushBatch();
  Cache& c = cache();
  c.valid = false;
  c.texture = 0;
  c.program = 0;
  c.attribs = 0;
  c.blendSrc = c.blendDst = 0;
  c.blendEnabled = false;
  // Without a context the fields are reset but `valid` stays false.
  if (!c.hasContext) return;
  // Put GL in the state the cache now claims.
  for (unsigned i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  c.valid = true;
}

void blendFunc(unsigned src, unsigned dst) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  if (src == GL_ONE && dst == GL_ZERO) {
    if (c.blendEnabled || !c.valid) glDisable(GL_BLEND);
    c.blendEnabled = false;
  } else {
    if (!c.blendEnabled || !c.valid) glEnable(GL_BLEND);
    c.blendEnabled = true;
    if (src != c.blendSrc || dst != c.blendDst || !c.valid) glBlendFunc(src, dst);
  }
  // Recorded even when blending was switched off without a glBlendFunc call. The stored pair is
  // then ONE, ZERO, which differs from any pair that reaches the else branch, so the function is
  // sent again when blending returns.
  c.blendSrc = src;
  c.blendDst = dst;
}

void bindTexture2D(unsigned name) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  if (c.texture != name || !c.valid) {
    c.texture = name;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
  }
}

void deleteTexture(unsigned name) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext || name == 0) return;
  // GL itself falls back to texture 0 when the bound one is deleted, and the cache follows.
  if (c.texture == name) c.texture = 0;
  GLuint n = name;
  glDeleteTextures(1, &n);
}

// `flags` is the complete set wanted, not an addition. Going from kFlagPosColorTex (7) to
// kFlagPosition (1) leaves location 0 alone and disables 1 and 2, so the next draw does not read
// arrays through old pointers.
void enableVertexAttribs(unsigned flags) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  for (unsigned i = 0; i < 3; ++i) {
    unsigned bit = 1u << i;
    bool want = (flags & bit) != 0;
    bool have = (c.attribs & bit) != 0;
    if (want != have || !c.valid) {
      if (want) {
        glEnableVertexAttribArray(i);
      } else {
        glDisableVertexAttribArray(i);
      }
    }
  }
  c.attribs = flags;
}

// Only the address is handed over: the vertices must stay in place until the draw call. Colour
// bytes are normalised, so 255 reaches the shader as 1.0; positions have two components and GL
// fills in z = 0 and w = 1.
void vertexPointers(const V2F_C4B_T2F* vertices) {
  flushBatch();
  if (!cache().hasContext) return;
  const auto* base = reinterpret_cast<const unsigned char*>(vertices);
  constexpr GLsizei kStride = sizeof(V2F_C4B_T2F);
  glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                        base + offsetof(V2F_C4B_T2F, vertices));
  glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        base + offsetof(V2F_C4B_T2F, colors));
  glVertexAttribPointer(kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                        base + offsetof(V2F_C4B_T2F, texCoords));
}

// The caller must already have bound the program and enabled all three attributes, as
// useTextureColorProgram() does.
void drawQuads(const V2F_C4B_T2F_Quad* quads, std::size_t count) {
  flushBatch();
  if (!cache().hasContext || count == 0) return;
  // One index list for every quad drawer, grown to the largest count seen.
  static std::vector<uint16_t> indices;
  if (indices.size() < count * 6) {
    for (std::size_t q = indices.size() / 6; q < count; ++q) {
      auto b = static_cast<uint16_t>(q * 4);
      // Two triangles sharing the edge between corners 1 and 2. For q = 1, b is 4 and the indices
      // are 4, 5, 6, 5, 7, 6.
      for (uint16_t k : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<uint16_t>(b + k));
    }
  }
  // Indexing runs on from the first corner of the first quad, so each quad must be four adjacent
  // vertices starting with `bl`.
  vertexPointers(&quads->bl);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, indices.data());
  addDrawCalls(1);
}

void useProgram(unsigned program) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  if (c.program != program || !c.valid) {
    c.program = program;
    glUseProgram(program);
  }
}

void setProjection(const Mat4& projection) {
  cache().projection = projection;
}
const Mat4& projection() {
  return cache().projection;
}
void setCurrentMVP(const Mat4& mvp) {
  cache().mvp = mvp;
}
const Mat4& currentMVP() {
  return cache().mvp;
}

void addDrawCalls(unsigned n) {
  cache().draws += n;
}
void beginFrame() {
  cache().draws = 0;
}
// Reads the running counter: asked in the middle of a frame, it gives the calls counted so far.
unsigned drawCallsLastFrame() {
  return cache().draws;
}

}  // namespace eng::gl
