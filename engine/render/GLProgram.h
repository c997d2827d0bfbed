#pragma once

// A GL ES 2.0 shader program. Sources are kept so the program can be rebuilt after the GL context
// is lost; compiling happens on first use while a context exists. Attribute locations are fixed for
// every program: a_position 0, a_color 1, a_texCoord 2. Built-in uniforms: "u_MVPMatrix" (mat4)
// and the sampler "u_texture" (unit 0).

#include <array>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

namespace eng {

class GLProgram : public Ref {
 public:
  static GLProgram* createWithSource(const std::string& vertexSource, const std::string& fragmentSource);
  bool initWithSource(const std::string& vertexSource, const std::string& fragmentSource);
  ~GLProgram() override;

  // Makes the program current (compiling it first if needed). No-op without a GL context.
  void use();
  // Sets u_MVPMatrix to the given matrix, or to gl::currentMVP() (the node being drawn).
  void setUniformsForBuiltins(const Mat4& mvp);
  void setUniformsForBuiltins();

  // Uniforms by name or location; -1 = not in the program. Values are sent only when they change.
  int getUniformLocation(const char* name);
  void setUniformLocationWith1i(int location, int v);
  void setUniformLocationWith1f(int location, float v);
  void setUniformLocationWith4f(int location, float a, float b, float c, float d);
  void setUniformLocationWithMatrix4fv(int location, const float* m);

  // GL program name; 0 headless or when compiling failed.
  unsigned getProgram() const { return m_program; }
  bool isBroken() const { return m_broken; }
  // The GL context went away: forget GL objects without deleting them; use() rebuilds.
  void forgetGLObjects();

 private:
  bool build();
  bool updateCached(int location, const float* values, int count);

  std::string m_vertexSource;
  std::string m_fragmentSource;
  unsigned m_program = 0;
  bool m_broken = false;
  int m_mvpLocation = -1;
  std::unordered_map<std::string, int> m_locations;
  std::unordered_map<int, std::array<float, 16>> m_values;
};

}  // namespace eng
