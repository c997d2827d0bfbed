#pragma once

// Joins consecutive textured drawings of different nodes into one draw call. Each drawing keeps its
// own model-view-projection (a slot in a uniform array, so the GPU does the very same arithmetic as
// a single draw would) and its own texture (one of up to eight units); the pieces stay in the order
// they were added, so the picture is the one the separate draws made. The batch is drawn when
// anything else touches GL state through GLState (another drawer's program, texture, blending or
// attributes), when its slots or texture units run out, when the blend function changes, and at the
// end of the frame (the director calls flush()).
//
// Users: textured filled polygons and their borders, sprites marked setBatched(true), the blade
// trail. The frame's draw-call counter counts one call per flush.

#include <cstddef>
#include <vector>

#include "engine/base/Types.h"
#include "engine/math/Mat4.h"

namespace eng::gl {

class DrawBatch {
 public:
  static DrawBatch& get();

  // Triangles (three vertices each) in the coordinates `mvp` maps to clip space, with one colour.
  void addTriangles(const Mat4& mvp, const Vec2* positions, const Vec2* texCoords, std::size_t count,
                    unsigned texture, Color4B color, BlendFunc blend);
  // A triangle strip with per-vertex texture coordinates and one colour, split into triangles in the
  // order GL splits a strip.
  void addStrip(const Mat4& mvp, const Vec2* positions, const Vec2* texCoords, std::size_t count, unsigned texture,
                Color4B color, BlendFunc blend);
  // A sprite quad (drawn by a sprite as the strip bl, br, tl, tr).
  void addQuad(const Mat4& mvp, const V2F_C4B_T2F_Quad& quad, unsigned texture, BlendFunc blend);

  // Off: every drawing is drawn at once, in a call of its own (for comparing pictures). On by default.
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }

  // Draws what was added, if anything. Safe to call at any time.
  void flush();
  bool empty() const { return m_vertices.empty(); }
  // The blend GL would be in had every drawing so far been drawn at once: for drawers that set none.
  BlendFunc blendInEffect() const;
  // The context went away: what is pending is dropped, programs are rebuilt on next use.
  void forgetGLObjects();

 private:
  struct Vertex {
    float x, y;
    Color4B color;
    float u, v;
    float slot, texture;
  };
  DrawBatch() = default;
  // Makes room for one more drawing; returns its slot and texture unit.
  bool begin(const Mat4& mvp, unsigned texture, BlendFunc blend, float* slot, float* unit);
  bool ensureProgram();

  std::vector<Vertex> m_vertices;
  std::vector<float> m_matrices;  // 16 per slot
  std::vector<unsigned> m_textures;
  BlendFunc m_blend;
  bool m_flushing = false;
  bool m_enabled = true;

  unsigned m_program = 0;
  unsigned m_generation = 0;
  bool m_broken = false;
  int m_maxSlots = 0;
  int m_maxUnits = 0;
  int m_matricesLocation = -1;
  int m_batchAttrib = -1;
};

}  // namespace eng::gl
