/*
 * Keeps a record of GL state in one static Cache and calls GL only where a request differs from
 * it. Functions that change drawing state first flush the batch, so pending drawings reach GL
 * before the change, and then return if there is no context. Filters are recorded per texture and
 * belong to one context generation. A frame sets the viewport, then setProjection(), which reads
 * that viewport for isTexelForPixel(); its answer lets a drawer bind a texture with nearest
 * sampling. Code that touches GL directly must call invalidateStateCache() afterwards, or the
 * record no longer matches.
 */
#include "engine/render/GLState.h"

#include <GLES2/gl2.h>

#include "engine/render/DrawBatch.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace eng::gl {
namespace {

struct Cache {
  bool hasContext = false;
  unsigned generation = 0;
  // While false, the comparisons below count as different and the GL calls are made regardless of
  // the record.
  bool valid = false;
  unsigned blendSrc = 0, blendDst = 0;
  bool blendEnabled = false;    // as the drawers asked (currentBlend)
  bool glBlendEnabled = false;  // as GL has it: off for an opaque source
  unsigned texture = 0;
  unsigned attribs = 0;
  unsigned program = 0;
  unsigned draws = 0;
  Mat4 projection;
  Mat4 mvp;
  int viewport[4] = {0, 0, 0, 0};
  bool pixelShortcuts = true;
  // Per texture of the current context: its own filter and the one GL has now.
  struct Sampling {
    bool smooth = true;
    bool nearestNow = false;
  };
  std::unordered_map<unsigned, Sampling> sampling;
  unsigned samplingGeneration = 0;
  // Lets bindTexture2D() skip the map lookup while it is 0, so each change of nearestNow on a
  // smooth texture has to be counted here.
  unsigned sharpened = 0;  // smooth textures sampling nearest now
};

Cache& cache() {
  static Cache c;
  return c;
}

// Another drawer is about to change GL state: what the batch holds is drawn first, in order.
inline void flushBatch() {
  // Also reached from inside DrawBatch::flush(), where the batch is not empty yet; the nested
  // flush() returns at once.
  if (!DrawBatch::get().empty()) DrawBatch::get().flush();
}

}  // namespace

BlendFunc currentBlend() {
  const Cache& c = cache();
  // Tests what was asked, not glBlendEnabled, so a drawer that reads this after an opaque picture
  // still gets the alpha function.
  if (!c.blendEnabled) return BlendFunc::DISABLE;
  return BlendFunc{c.blendSrc, c.blendDst};
}

bool hasContext() {
  return cache().hasContext;
}

void setHasContext(bool has) {
  // Comes before the flag changes, so that the batch is still handled under the old context state.
  flushBatch();
  Cache& c = cache();
  // Only a change from false to true counts as a new context. A host that replaces its context has
  // to report false in between, or names of the old one would pass as current.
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
  c.blendEnabled = c.glBlendEnabled = false;
  // Without a context the record is only cleared, and valid stays false.
  if (!c.hasContext) return;
  // Put GL in the state the cache now claims.
  for (unsigned i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  c.valid = true;
}

void blendFunc(unsigned src, unsigned dst, bool opaqueSource) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  const bool enabled = !(src == GL_ONE && dst == GL_ZERO);
  // Alpha blending of a source with alpha 1 everywhere gives the source: GL skips reading the frame.
  const BlendFunc asked{src, dst};
  // Only these two functions reduce to the plain source at alpha 1. Others, such as additive
  // blending, still need the frame's colour and keep blending on.
  const bool skip = opaqueSource && c.pixelShortcuts &&
                    (asked == BlendFunc::ALPHA_PREMULTIPLIED || asked == BlendFunc::ALPHA_NON_PREMULTIPLIED);
  const bool glEnabled = enabled && !skip;
  if (glEnabled != c.glBlendEnabled || !c.valid) glEnabled ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  c.glBlendEnabled = glEnabled;
  // The factors are sent even when blending is skipped for an opaque source, so a translucent
  // drawing with the same function afterwards needs only glEnable. The blendEnabled test covers
  // the time after DISABLE, when the stored factors were never sent to GL.
  if (enabled && (src != c.blendSrc || dst != c.blendDst || !c.blendEnabled || !c.valid))
    glBlendFunc(src, dst);
  c.blendEnabled = enabled;
  c.blendSrc = src;
  c.blendDst = dst;
}

namespace {

Cache::Sampling& samplingOf(unsigned name) {
  Cache& c = cache();
  // Names from an earlier context may now mean other textures, so their records are dropped on
  // first use in the new one.
  if (c.samplingGeneration != c.generation) {
    c.sampling.clear();
    c.samplingGeneration = c.generation;
    c.sharpened = 0;
  }
  // An unseen name gets the default record, smooth and linear, without any GL call.
  // setTextureSampling() is what makes GL and the record agree for a new texture.
  return c.sampling[name];
}

void applyFilter(bool nearest) {
  const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void bind(unsigned name) {
  Cache& c = cache();
  if (c.texture != name || !c.valid) {
    c.texture = name;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
  }
}

// Puts the bound texture's filter where this draw wants it.
void wantNearest(Cache::Sampling& s, bool texelForPixel) {
  // A texture whose own setting is nearest stays nearest. A smooth one turns nearest only for a
  // texel-for-pixel drawing with shortcuts on.
  const bool nearest = !s.smooth || (texelForPixel && cache().pixelShortcuts);
  if (nearest == s.nearestNow) return;
  // Runs only when the filter really changes, so additions and subtractions balance. The -1 wraps
  // in unsigned arithmetic and lowers the count by one.
  if (s.smooth) cache().sharpened += nearest ? 1 : -1;
  s.nearestNow = nearest;
  applyFilter(nearest);
}

}  // namespace

// Every drawer binds through here: a texture one drawing sharpened gets its own filter back.
void bindTexture2D(unsigned name) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  bind(name);
  if (c.sharpened > 0 && name != 0 && c.samplingGeneration == c.generation) {
    // Looks up without inserting: a texture with no record was never sharpened and has nothing to
    // restore.
    auto found = c.sampling.find(name);
    if (found != c.sampling.end()) wantNearest(found->second, false);
  }
}

void setTextureSampling(unsigned name, bool smooth) {
  flushBatch();
  if (!cache().hasContext || name == 0) return;
  bind(name);
  Cache::Sampling& s = samplingOf(name);
  // The record is about to be overwritten with the texture's own setting, so a sharpened texture
  // leaves the count first.
  if (s.smooth && s.nearestNow) --cache().sharpened;
  s.smooth = smooth;
  s.nearestNow = !smooth;
  // Sent without comparing, since a new texture's filter in GL need not match the default record.
  applyFilter(s.nearestNow);
}

void bindTextureForDrawing(unsigned name, bool texelForPixel) {
  flushBatch();
  if (!cache().hasContext) return;
  bind(name);
  if (name != 0) wantNearest(samplingOf(name), texelForPixel);
}

void setPixelShortcuts(bool enabled) {
  flushBatch();
  Cache& c = cache();
  c.pixelShortcuts = enabled;
  // Switching on needs no work here: textures are sharpened when next drawn. Switching off
  // restores those sharpened now.
  if (enabled || c.sharpened == 0 || !c.hasContext || c.samplingGeneration != c.generation) return;
  for (auto& [name, s] : c.sampling) {
    if (!s.smooth || !s.nearestNow) continue;
    bind(name);
    wantNearest(s, false);
  }
}

bool pixelShortcuts() {
  return cache().pixelShortcuts;
}

bool isTexelForPixel(const Mat4& mvp, const void* vertices, std::size_t count, std::size_t stride,
                     std::size_t positionOffset, std::size_t texCoordOffset, int textureWidth,
                     int textureHeight) {
  const Cache& c = cache();
  const float* m = mvp.m;
  // Orthographic and axis-aligned only (column-major: no rotation, skew or perspective).
  if (m[1] != 0.f || m[4] != 0.f || m[3] != 0.f || m[7] != 0.f || m[15] != 1.f) return false;
  if (c.viewport[2] <= 0 || c.viewport[3] <= 0 || textureWidth <= 0 || textureHeight <= 0 || count < 3)
    return false;
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  // Vertex i in window pixels (axis 0: x, 1: y) and in texels.
  auto pixel = [&](std::size_t i, int axis) {
    // The records come as raw bytes at arbitrary offsets, so the floats are copied out rather than
    // read through a cast pointer.
    float p[2];
    std::memcpy(p, bytes + i * stride + positionOffset, sizeof p);
    const int k = axis == 0 ? 0 : 5, t = axis == 0 ? 12 : 13;
    // Clip space -1..1 is mapped to the viewport. At width 800 with m[0] = 0.0025 and m[12] = -1,
    // x = 100 gives (0.25 - 1 + 1) * 0.5 * 800 = pixel 100.
    return (m[k] * static_cast<double>(p[axis]) + m[t] + 1.0) * 0.5 * c.viewport[2 + axis] + c.viewport[axis];
  };
  auto texel = [&](std::size_t i, int axis) {
    float t[2];
    std::memcpy(t, bytes + i * stride + texCoordOffset, sizeof t);
    return static_cast<double>(t[axis]) * (axis == 0 ? textureWidth : textureHeight);
  };
  // Within what the rasteriser and the filter resolve (a 256th of a pixel or texel).
  constexpr double kTolerance = 1.0 / 512.0;
  for (int axis = 0; axis < 2; ++axis) {
    // pixel = sign * texel + offset at every vertex, sign +1 or -1 (mirrored), offset whole.
    const double pixel0 = pixel(0, axis), texel0 = texel(0, axis);
    double sign = 0.0;
    // Vertices that share the first one's texel coordinate say nothing about direction, so the
    // search goes on to the first that differs.
    for (std::size_t i = 1; i < count && sign == 0.0; ++i) {
      const double dTexel = texel(i, axis) - texel0;
      if (std::fabs(dTexel) >= kTolerance) sign = (pixel(i, axis) - pixel0) / dTexel > 0.0 ? 1.0 : -1.0;
    }
    if (sign == 0.0) return false;  // no extent along this axis
    // Say texel 16 lies on pixel 100 and texel 32 on pixel 116: sign is 1, offset 84, and 116 - 32
    // - 84 = 0 passes. If texel 32 lay on pixel 132, the remainder would be 16 and the test fails.
    // Mirrored, 16 on 116 and 32 on 100 give sign -1 and offset 132.
    const double offset = pixel0 - sign * texel0;
    if (std::fabs(offset - std::round(offset)) >= kTolerance) return false;
    for (std::size_t i = 1; i < count; ++i)
      if (std::fabs(pixel(i, axis) - sign * texel(i, axis) - offset) >= kTolerance) return false;
  }
  return true;
}

bool isTexelForPixel(const Mat4& mvp, const V2F_C4B_T2F_Quad& quad, int textureWidth, int textureHeight) {
  // Treats the quad as four vertex records lying one after another.
  return isTexelForPixel(mvp, &quad, 4, sizeof(V2F_C4B_T2F), offsetof(V2F_C4B_T2F, vertices),
                         offsetof(V2F_C4B_T2F, texCoords), textureWidth, textureHeight);
}

void deleteTexture(unsigned name) {
  // The batch may still hold this name, so it is drawn before the texture goes.
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext || name == 0) return;
  // GL reverts a binding to 0 when the bound texture is deleted, and the record follows.
  if (c.texture == name) c.texture = 0;
  if (c.samplingGeneration == c.generation) {
    auto found = c.sampling.find(name);
    if (found != c.sampling.end()) {
      if (found->second.smooth && found->second.nearestNow) --c.sharpened;
      c.sampling.erase(found);
    }
  }
  GLuint n = name;
  glDeleteTextures(1, &n);
}

void enableVertexAttribs(unsigned flags) {
  flushBatch();
  Cache& c = cache();
  if (!c.hasContext) return;
  for (unsigned i = 0; i < 3; ++i) {
    // Bit i of the flags stands for attribute location i, as the two enums in the header are laid
    // out.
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

void vertexPointers(const V2F_C4B_T2F* vertices) {
  flushBatch();
  if (!cache().hasContext) return;
  // GL only notes these addresses, so the vertices must stay alive and in place until the draw
  // call has been made.
  const auto* base = reinterpret_cast<const unsigned char*>(vertices);
  constexpr GLsizei kStride = sizeof(V2F_C4B_T2F);
  glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, kStride,
                        base + offsetof(V2F_C4B_T2F, vertices));
  glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        base + offsetof(V2F_C4B_T2F, colors));
  glVertexAttribPointer(kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                        base + offsetof(V2F_C4B_T2F, texCoords));
}

void drawQuads(const V2F_C4B_T2F_Quad* quads, std::size_t count) {
  flushBatch();
  // Sets pointers and indices only; the caller has already chosen program, texture, blending and
  // enabled attributes.
  if (!cache().hasContext || count == 0) return;
  // One index list for every quad drawer, grown to the largest count seen.
  static std::vector<uint16_t> indices;
  if (indices.size() < count * 6) {
    for (std::size_t q = indices.size() / 6; q < count; ++q) {
      // Quad 1 starts at vertex 4 and gets indices 4, 5, 6, 5, 7, 6. Indices have 16 bits, so the
      // last usable quad is 16383, whose final vertex is 65535.
      auto b = static_cast<uint16_t>(q * 4);
      for (uint16_t k : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<uint16_t>(b + k));
    }
  }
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
  Cache& c = cache();
  // No flush here or in setCurrentMVP(): drawings in the batch carry their own copy of the matrix.
  c.projection = projection;
  if (c.hasContext) glGetIntegerv(GL_VIEWPORT, c.viewport);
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
unsigned drawCallsLastFrame() {
  // Reads the running counter, so drawings still waiting in the batch are missing until flush()
  // has counted them.
  return cache().draws;
}

}  // namespace eng::gl
