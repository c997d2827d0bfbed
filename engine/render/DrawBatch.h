#pragma once

// Joins consecutive textured drawings of different nodes into one draw call. Each drawing keeps its
// own model-view-projection (a slot in a uniform array, so the GPU does the very same arithmetic as
// a single draw would); a batch holds one texture, so its fragment shader reads one texture with no
// choice per pixel. The pieces stay in the order they were added, so the picture is the one the
// separate draws made. The batch is drawn when anything else touches GL state through GLState
// (another drawer's program, texture, blending or attributes), when a drawing brings another texture
// or sampling, when its slots run out, when the blend function changes, and at the end of the frame
// (the director calls flush()).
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
  void addStrip(const Mat4& mvp, const Vec2* positions, const Vec2* texCoords, std::size_t count,
                unsigned texture, Color4B color, BlendFunc blend);
  // A sprite quad (drawn by a sprite as the strip bl, br, tl, tr); `texelForPixel` when it lands
  // texel for pixel (gl::isTexelForPixel), so it may sample nearest.
  void addQuad(const Mat4& mvp, const V2F_C4B_T2F_Quad& quad, unsigned texture, BlendFunc blend,
               bool texelForPixel = false);

  // Off: every drawing is drawn at once, in a call of its own (for comparing pictures). On by default.
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }

  // How many textures one draw call may hold (1 to 16, 1 by default). Above 1 the fragment shader
  // picks each pixel's texture among the units: the former way, kept to compare costs (bench/).
  void setTexturesPerCall(int units);
  int texturesPerCall() const { return m_unitsWanted; }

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
  bool begin(const Mat4& mvp, unsigned texture, BlendFunc blend, bool texelForPixel, float* slot,
             float* unit);
  bool ensureProgram();

  std::vector<Vertex> m_vertices;
  std::vector<float> m_matrices;  // 16 per slot
  std::vector<unsigned> m_textures;
  BlendFunc m_blend;
  bool m_texelForPixel = false;  // every drawing of a one-texture batch lands texel for pixel
  bool m_flushing = false;
  bool m_enabled = true;

  unsigned m_program = 0;
  unsigned m_generation = 0;
  bool m_broken = false;
  int m_maxSlots = 0;
  int m_maxUnits = 0;
  int m_unitsWanted = 1;
  int m_matricesLocation = -1;
  int m_batchAttrib = -1;
};

}  // namespace eng::gl
