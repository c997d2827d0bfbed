/*
 * Compiles, links and binds a shader program and filters its uniform updates. The sources stay in
 * the object, so build() can run at once when a context exists, or later from use().
 * forgetGLObjects() returns the object to its unbuilt state, after which use() builds it again.
 * Uniform setters do nothing until a build has succeeded, so use() has to come before them.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/GLState.h"

namespace eng {
namespace {

GLuint compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero; at least one zeroed byte is kept, so the
    // log call below gets a valid string even when there is no log.
    std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
    logError("GLProgram: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
             info.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLProgram* GLProgram::createWithSource(const std::string& vertexSource, const std::string& fragmentSource) {
  auto* p = new GLProgram();
  return autoreleased(p, p->initWithSource(vertexSource, fragmentSource));
}

bool GLProgram::initWithSource(const std::string& vertexSource, const std::string& fragmentSource) {
  if (vertexSource.empty() || fragmentSource.empty()) return false;
  m_vertexSource = vertexSource;
  m_fragmentSource = fragmentSource;
  // Clears m_broken as well, so new sources get a fresh attempt at building.
  forgetGLObjects();
  if (gl::hasContext()) return build();
  // Without a context the sources are only stored, and a compile error shows up at the first
  // use().
  return true;
}

GLProgram::~GLProgram() {
  if (m_program != 0 && gl::hasContext()) glDeleteProgram(m_program);
}

// Locations and cached values belong to one linked program. Keeping them would make updateCached()
// suppress values that the rebuilt program has never received.
void GLProgram::forgetGLObjects() {
  m_program = 0;
  m_broken = false;
  m_mvpLocation = -1;
  m_locations.clear();
  m_values.clear();
}

// Leaves either a linked program in m_program or m_broken set, with the GL objects of a failed
// attempt deleted.
bool GLProgram::build() {
  GLuint vs = compile(GL_VERTEX_SHADER, m_vertexSource);
  GLuint fs = compile(GL_FRAGMENT_SHADER, m_fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    m_broken = true;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute bindings take effect at link time, so they must precede glLinkProgram.
  glBindAttribLocation(program, gl::kAttribPosition, "a_position");
  glBindAttribLocation(program, gl::kAttribColor, "a_color");
  glBindAttribLocation(program, gl::kAttribTexCoords, "a_texCoord");
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {0};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    logError("GLProgram: program does not link: %s", info);
    glDeleteProgram(program);
    m_broken = true;
    return false;
  }
  m_program = program;
  m_mvpLocation = glGetUniformLocation(program, "u_MVPMatrix");
  // glUniform1i writes to the current program, so this one is made current before its sampler is
  // pointed at unit 0.
  gl::useProgram(m_program);
  GLint sampler = glGetUniformLocation(program, "u_texture");
  if (sampler >= 0) glUniform1i(sampler, 0);
  return true;
}

void GLProgram::use() {
  if (!gl::hasContext()) return;
  // m_broken keeps a faulty program from being compiled and logged again at each use.
  if (m_program == 0 && !m_broken) build();
  if (m_program != 0) gl::useProgram(m_program);
}

void GLProgram::setUniformsForBuiltins(const Mat4& mvp) {
  if (m_program == 0) return;
  setUniformLocationWithMatrix4fv(m_mvpLocation, mvp.m);
}

void GLProgram::setUniformsForBuiltins() {
  setUniformsForBuiltins(gl::currentMVP());
}

int GLProgram::getUniformLocation(const char* name) {
  if (m_program == 0 || !name) return -1;
  auto it = m_locations.find(name);
  if (it != m_locations.end()) return it->second;
  int loc = glGetUniformLocation(m_program, name);
  // A result of -1 is cached too, so asking for an absent uniform queries GL once per build.
  m_locations.emplace(name, loc);
  return loc;
}

// Returns true when the value has to be sent. Bytes are compared, not numbers, so 0.0 followed by
// -0.0 counts as a change. `count` may be at most 16, the size of the stored array.
bool GLProgram::updateCached(int location, const float* values, int count) {
  size_t bytes = sizeof(float) * static_cast<size_t>(count);
  auto [it, fresh] = m_values.try_emplace(location);
  // A fresh entry holds zeros that were never sent, so it counts as changed even if the new value
  // is zero.
  if (!fresh && std::memcmp(it->second.data(), values, bytes) == 0) return false;
  std::memcpy(it->second.data(), values, bytes);
  return true;
}

void GLProgram::setUniformLocationWith1i(int location, int v) {
  if (location < 0 || m_program == 0) return;
  gl::useProgram(m_program);
  // Integers bypass the float cache and are sent on each call.
  glUniform1i(location, v);
}

void GLProgram::setUniformLocationWith1f(int location, float v) {
  if (location < 0 || m_program == 0) return;
  if (!updateCached(location, &v, 1)) return;
  gl::useProgram(m_program);
  glUniform1f(location, v);
}

void GLProgram::setUniformLocationWith4f(int location, float a, float b, float c, float d) {
  if (location < 0 || m_program == 0) return;
  float v[4] = {a, b, c, d};
  if (!updateCached(location, v, 4)) return;
  gl::useProgram(m_program);
  glUniform4f(location, a, b, c, d);
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* m) {
  if (location < 0 || m_program == 0) return;
  if (!updateCached(location, m, 16)) return;
  gl::useProgram(m_program);
  glUniformMatrix4fv(location, 1, GL_FALSE, m);
}

}  // namespace eng
