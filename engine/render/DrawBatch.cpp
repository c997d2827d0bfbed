/*
 * Collects textured triangles from separate drawings in memory and sends them to GL with one
 * glDrawArrays call. The add methods ask begin() for a matrix slot and a texture unit, then append
 * vertices tagged with both; begin() first flushes a pending batch the new drawing cannot join.
 * The vertex shader picks the matrix by slot, so drawings with different transforms share a call.
 * flush() sets its state through the GLState functions, which themselves flush a batch that isn't
 * empty; m_flushing ends that recursion. The program is tied to the context generation it was
 * built in.
 */
#include "engine/render/DrawBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/GLState.h"

namespace eng::gl {
namespace {

constexpr int kSlotsWanted = 256;
constexpr int kMostUnits = 16;

// The same arithmetic and precisions as the texture-and-colour program; the matrix comes from the
// drawing's slot and the texture from its unit.
std::string vertexSource(int slots) {
  // The array size must be a constant in GLSL ES 1.00, so the slot count is written into the
  // source. Attributes are floats there, hence the cast of the slot back to int.
  return "attribute vec4 a_position;\n"
         "attribute vec4 a_color;\n"
         "attribute vec2 a_texCoord;\n"
         "attribute vec2 a_batch;\n"
         "uniform mat4 u_matrices[" +
         std::to_string(slots) +
         "];\n"
         "varying lowp vec4 v_color;\n"
         "varying mediump vec2 v_texCoord;\n"
         "varying mediump float v_unit;\n"
         "void main() {\n"
         "  gl_Position = u_matrices[int(a_batch.x)] * a_position;\n"
         "  v_color = a_color;\n"
         "  v_texCoord = a_texCoord;\n"
         "  v_unit = a_batch.y;\n"
         "}\n";
}

std::string fragmentSource(int units) {
  // One texture: no choice per pixel. Software GL evaluates every branch of the choice below for
  // every pixel, so a call with sixteen units cost about as much as sixteen texture reads a pixel.
  if (units == 1) {
    return "precision mediump float;\n"
           "varying lowp vec4 v_color;\n"
           "varying mediump vec2 v_texCoord;\n"
           "varying mediump float v_unit;\n"
           "uniform sampler2D u_texture0;\n"
           "void main() {\n"
           "  gl_FragColor = v_color * texture2D(u_texture0, v_texCoord);\n"
           "}\n";
  }
  std::string s =
      "precision mediump float;\n"
      "varying lowp vec4 v_color;\n"
      "varying mediump vec2 v_texCoord;\n"
      "varying mediump float v_unit;\n";
  for (int i = 0; i < units; ++i) s += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
  s += "void main() {\n  vec4 t;\n";
  // The unit arrives as an interpolated float, so the tests sit halfway between whole numbers.
  // With two units, a v_unit of 1 fails "< 0.5", passes "< 1.5" and reads u_texture1, even if
  // interpolation moved it slightly.
  for (int i = 0; i < units; ++i) {
    s += std::string(i == 0 ? "  if" : "  else if") + " (v_unit < " + std::to_string(i) +
         ".5) t = texture2D(u_texture" + std::to_string(i) + ", v_texCoord);\n";
  }
  s += "  else t = vec4(0.0);\n  gl_FragColor = v_color * t;\n}\n";
  return s;
}

// Returns 0 on failure, after logging the compiler's message; otherwise the caller owns the shader
// and has to delete it.
unsigned compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    logError("DrawBatch: shader does not compile: %s", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

DrawBatch& DrawBatch::get() {
  static DrawBatch batch;
  return batch;
}

void DrawBatch::setEnabled(bool enabled) {
  // What is pending was added under the old setting, so it is drawn before the flag changes.
  flush();
  m_enabled = enabled;
}

void DrawBatch::setTexturesPerCall(int units) {
  flush();
  // Out-of-range requests are pulled in: 0 becomes 1 and 40 becomes 16.
  units = std::clamp(units, 1, kMostUnits);
  if (units == m_unitsWanted) return;
  m_unitsWanted = units;
  // Rebuilt for the new count on next use; a name of an earlier context is never deleted.
  if (m_program != 0 && hasContext() && m_generation == contextGeneration()) {
    // Resets the cached program too. If the cache kept the deleted name and GL handed it out
    // again, useProgram() would skip the glUseProgram call.
    useProgram(0);
    glDeleteProgram(m_program);
  }
  m_program = 0;
  // A failed build is forgotten as well, since the shader for another unit count may compile.
  m_broken = false;
}

BlendFunc DrawBatch::blendInEffect() const {
  // Pending drawings have not reached blendFunc() yet, so while there are any, the cache still
  // holds the older function and m_blend is the right answer.
  return m_vertices.empty() ? currentBlend() : m_blend;
}

void DrawBatch::forgetGLObjects() {
  // Makes no GL call, so it works after the context is gone. A zero m_program is enough to make
  // ensureProgram() build again.
  m_vertices.clear();
  m_matrices.clear();
  m_textures.clear();
  m_program = 0;
  m_broken = false;
}

bool DrawBatch::ensureProgram() {
  if (m_program != 0 && m_generation == contextGeneration()) return true;
  // One failed build per context is enough: without this test every drawing would compile and log
  // again. begin() then returns false and the drawing is not added.
  if (m_broken && m_generation == contextGeneration()) return false;
  m_generation = contextGeneration();
  m_program = 0;
  // Set before the attempt, so that each failing return below leaves it true; only a successful
  // link clears it.
  m_broken = true;
  GLint vectors = 0, units = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  // A mat4 takes four uniform vectors, and eight vectors are kept out of the count. With 128
  // vectors that gives (128 - 8) / 4 = 30 slots; the clamp keeps at least 1 and at most 256.
  m_maxSlots = std::clamp((vectors - 8) / 4, 1, kSlotsWanted);
  m_maxUnits = std::clamp(static_cast<int>(units), 1, m_unitsWanted);
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource(m_maxSlots));
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource(m_maxUnits));
  if (vs == 0 || fs == 0) return false;
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Locations take effect at link time, so they are bound before glLinkProgram. The first three
  // match what enableVertexAttribs() switches on; 3 is the batch's own.
  glBindAttribLocation(program, kAttribPosition, "a_position");
  glBindAttribLocation(program, kAttribColor, "a_color");
  glBindAttribLocation(program, kAttribTexCoords, "a_texCoord");
  glBindAttribLocation(program, 3, "a_batch");
  glLinkProgram(program);
  // The shaders are attached, so GL only marks them here and frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char info[512] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    logError("DrawBatch: program does not link: %s", info);
    glDeleteProgram(program);
    return false;
  }
  m_program = program;
  m_broken = false;
  log("DrawBatch: %d drawings and %d textures per draw call", m_maxSlots, m_maxUnits);
  m_batchAttrib = 3;
  m_matricesLocation = glGetUniformLocation(program, "u_matrices");
  // glUniform1i writes to the current program, so it must be in use first. Sampler values stay
  // with the program, so setting them once per build suffices.
  useProgram(program);
  for (int i = 0; i < m_maxUnits; ++i)
    glUniform1i(glGetUniformLocation(program, ("u_texture" + std::to_string(i)).c_str()), i);
  return true;
}

bool DrawBatch::begin(const Mat4& mvp, unsigned texture, BlendFunc blend, bool texelForPixel, float* slot,
                      float* unit) {
  // On false nothing was reserved and the caller must add no vertices. On true it must add some,
  // because flush() takes an empty m_vertices to mean that no slots or textures are held.
  if (!hasContext() || texture == 0 || m_flushing) return false;
  if (!ensureProgram()) return false;
  if (m_maxUnits > 1) texelForPixel = false;  // units share no sampling choice
  // One call has one blend function and one sampling choice, so a drawing that differs in either
  // ends the batch.
  if (!m_vertices.empty() && (!(blend == m_blend) || texelForPixel != m_texelForPixel)) flush();
  auto found = std::find(m_textures.begin(), m_textures.end(), texture);
  if (found == m_textures.end() && static_cast<int>(m_textures.size()) >= m_maxUnits) {
    flush();
    // flush() cleared m_textures, which invalidates the iterator, so it is set anew. The same
    // holds after the flush for slots below.
    found = m_textures.end();
  }
  // With 30 slots in use, the next drawing flushes and starts again at slot 0.
  if (static_cast<int>(m_matrices.size() / 16) >= m_maxSlots) {
    flush();
    found = std::find(m_textures.begin(), m_textures.end(), texture);
  }
  if (m_vertices.empty()) {
    m_blend = blend;
    m_texelForPixel = texelForPixel;
  }
  if (found == m_textures.end()) {
    m_textures.push_back(texture);
    found = m_textures.end() - 1;
  }
  // Consecutive drawings of one node share a slot (a polygon's border segments are sprites of their own).
  const std::size_t slots = m_matrices.size() / 16;
  // Only the last slot is compared, byte for byte. Matrices A, A, B, A therefore take slots 0, 0,
  // 1, 2: the final A gets a slot of its own.
  if (slots > 0 && std::memcmp(&m_matrices[(slots - 1) * 16], mvp.m, sizeof mvp.m) == 0) {
    *slot = static_cast<float>(slots - 1);
  } else {
    m_matrices.insert(m_matrices.end(), mvp.m, mvp.m + 16);
    *slot = static_cast<float>(slots);
  }
  *unit = static_cast<float>(found - m_textures.begin());
  return true;
}

void DrawBatch::addTriangles(const Mat4& mvp, const Vec2* positions, const Vec2* texCoords, std::size_t count,
                             unsigned texture, Color4B color, BlendFunc blend) {
  float slot = 0, unit = 0;
  // The count is tested before begin(), so a drawing too small for a triangle reserves no slot.
  // The count should be a multiple of three, because the next drawing's vertices follow directly
  // and GL groups them by threes.
  if (count < 3 || !begin(mvp, texture, blend, false, &slot, &unit)) return;
  for (std::size_t i = 0; i < count; ++i)
    m_vertices.push_back({positions[i].x, positions[i].y, color, texCoords[i].x, texCoords[i].y, slot, unit});
  if (!m_enabled) flush();
}

void DrawBatch::addStrip(const Mat4& mvp, const Vec2* positions, const Vec2* texCoords, std::size_t count,
                         unsigned texture, Color4B color, BlendFunc blend) {
  float slot = 0, unit = 0;
  if (count < 3 || !begin(mvp, texture, blend, false, &slot, &unit)) return;
  auto push = [&](std::size_t i) {
    m_vertices.push_back({positions[i].x, positions[i].y, color, texCoords[i].x, texCoords[i].y, slot, unit});
  };
  // A strip of n vertices gives n - 2 triangles. Five vertices become (0,1,2), (2,1,3), (2,3,4),
  // nine vertices in the batch.
  for (std::size_t i = 0; i + 2 < count; ++i) {
    // Odd triangles swap their first two vertices to keep the winding, as GL does.
    if (i % 2 == 0) {
      push(i), push(i + 1), push(i + 2);
    } else {
      push(i + 1), push(i), push(i + 2);
    }
  }
  if (!m_enabled) flush();
}

void DrawBatch::addQuad(const Mat4& mvp, const V2F_C4B_T2F_Quad& quad, unsigned texture, BlendFunc blend,
                        bool texelForPixel) {
  float slot = 0, unit = 0;
  if (!begin(mvp, texture, blend, texelForPixel, &slot, &unit)) return;
  auto push = [&](const V2F_C4B_T2F& p) {
    m_vertices.push_back({p.vertices.x, p.vertices.y, p.colors, p.texCoords.u, p.texCoords.v, slot, unit});
  };
  // The strip bl, br, tl, tr as GL splits it.
  push(quad.bl), push(quad.br), push(quad.tl);
  push(quad.br), push(quad.tl), push(quad.tr);
  if (!m_enabled) flush();
}

void DrawBatch::flush() {
  // The second test catches the nested call from the GLState functions used below, which still see
  // a batch that isn't empty.
  if (m_vertices.empty() || m_flushing) return;
  m_flushing = true;
  // When the context is gone or the program belongs to an earlier one, the drawing is skipped, yet
  // the vectors are still emptied below.
  if (hasContext() && m_program != 0 && m_generation == contextGeneration()) {
    useProgram(m_program);
    blendFunc(m_blend.src, m_blend.dst);
    glUniformMatrix4fv(m_matricesLocation, static_cast<GLsizei>(m_matrices.size() / 16), GL_FALSE,
                       m_matrices.data());
    for (std::size_t i = m_textures.size(); i-- > 0;) {
      if (i == 0) {
        // Unit 0 goes through the cache (it leaves unit 0 active and sets the sampling).
        bindTextureForDrawing(m_textures[0], m_texelForPixel);
      } else {
        // The state cache records the texture of unit 0 alone, so higher units are bound directly
        // on every flush.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
      }
    }
    glActiveTexture(GL_TEXTURE0);
    enableVertexAttribs(kFlagPosColorTex);
    // With no buffer bound, GL reads the pointers below as memory addresses rather than as offsets
    // into a buffer. m_vertices must not change until glDrawArrays returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const unsigned char*>(m_vertices.data());
    constexpr GLsizei kStride = sizeof(Vertex);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, kStride, base + offsetof(Vertex, x));
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          base + offsetof(Vertex, color));
    glVertexAttribPointer(kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride, base + offsetof(Vertex, u));
    glEnableVertexAttribArray(static_cast<GLuint>(m_batchAttrib));
    glVertexAttribPointer(static_cast<GLuint>(m_batchAttrib), 2, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(Vertex, slot));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    // This attribute lies outside the three the cache tracks. Left enabled, it would keep pointing
    // into m_vertices during other programs' draws.
    glDisableVertexAttribArray(static_cast<GLuint>(m_batchAttrib));
    addDrawCalls(1);
  }
  // clear() keeps the vectors' capacity, so later batches of similar size allocate nothing.
  m_vertices.clear();
  m_matrices.clear();
  m_textures.clear();
  m_flushing = false;
}

}  // namespace eng::gl
