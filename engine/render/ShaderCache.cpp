/*
 * Holds the built-in shader sources and a map from name to program, and prepares GL for textured,
 * coloured draws. The programs are created when getInstance() is first called; they compile then
 * if a context exists, otherwise at their first use(). After a context loss reloadDefaultShaders()
 * makes them forget their GL names, and the next use() rebuilds them.
 */
#include "engine/render/ShaderCache.h"

#include "engine/platform/Log.h"
#include "engine/render/GLState.h"

namespace eng {
namespace {

const char* kVertexPositionTextureColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
  v_texCoord = a_texCoord;
})";

const char* kFragmentPositionTextureColor = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
})";

// Shared by two programs, which differ only in whether the fragment shader multiplies by u_color.
const char* kVertexPositionTexture = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
})";

const char* kFragmentPositionTexture = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord);
})";

const char* kFragmentPositionTextureUColor = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * u_color;
})";

const char* kVertexPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
})";

const char* kFragmentPositionColor = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
  gl_FragColor = v_color;
})";

const char* kVertexPositionUColor = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
uniform float u_pointSize;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  gl_PointSize = u_pointSize;
})";

const char* kFragmentUColor = R"(
precision mediump float;
uniform vec4 u_color;
void main() {
  gl_FragColor = u_color;
})";

}  // namespace

ShaderCache* ShaderCache::getInstance() {
  static ShaderCache instance;
  return &instance;
}

ShaderCache::ShaderCache() {
  struct Builtin {
    const char* name;
    const char* vs;
    const char* fs;
  } builtins[] = {
      {kShaderPositionTextureColor, kVertexPositionTextureColor, kFragmentPositionTextureColor},
      {kShaderPositionTexture, kVertexPositionTexture, kFragmentPositionTexture},
      {kShaderPositionTextureUColor, kVertexPositionTexture, kFragmentPositionTextureUColor},
      {kShaderPositionColor, kVertexPositionColor, kFragmentPositionColor},
      {kShaderPositionUColor, kVertexPositionUColor, kFragmentUColor},
  };
  for (const Builtin& b : builtins) {
    auto* p = new GLProgram();
    p->initWithSource(b.vs, b.fs);
    m_programs[b.name] = p;
    // The map's RefPtr now holds the program, so the reference from `new` is given up and the
    // cache remains the owner.
    p->release();
  }
}

// The pointer is borrowed from the map: a caller that keeps it while addProgram() may replace the
// entry needs its own reference.
GLProgram* ShaderCache::getProgram(const std::string& name) {
  auto it = m_programs.find(name);
  if (it == m_programs.end()) {
    log("ShaderCache: no program named %s", name.c_str());
    return nullptr;
  }
  return it->second.get();
}

void ShaderCache::addProgram(GLProgram* program, const std::string& name) {
  // An existing name is replaced, built-ins included; a null program is ignored.
  if (program) m_programs[name] = program;
}

void ShaderCache::reloadDefaultShaders() {
  // Reaches only programs in the map. One held elsewhere needs its own forgetGLObjects() call.
  for (auto& [name, program] : m_programs) program->forgetGLObjects();
}

bool useTextureColorProgram(const BlendFunc& blend, unsigned textureName) {
  return useTextureColorProgram(blend, textureName, gl::currentMVP());
}

bool useTextureColorProgram(const BlendFunc& blend, unsigned textureName, const Mat4& mvp) {
  GLProgram* program = ShaderCache::getInstance()->getProgram(kShaderPositionTextureColor);
  if (!program) return false;
  // use() comes first because it may have to build the program; until then the matrix would be
  // dropped. Afterwards the caller only has to set the vertex pointers and draw.
  program->use();
  program->setUniformsForBuiltins(mvp);
  gl::blendFunc(blend.src, blend.dst);
  gl::bindTexture2D(textureName);
  gl::enableVertexAttribs(gl::kFlagPosColorTex);
  return true;
}

}  // namespace eng
