#pragma once

// Shader programs by name. The built-ins:
//   "ShaderPositionTextureColor"   a_position, a_color, a_texCoord — sprites, batches, labels,
//                                  particles, the motion streak
//   "ShaderPositionTexture"        a_position, a_texCoord — textured polygons
//   "ShaderPositionTexture_uColor" a_position, a_texCoord, uniform vec4 "u_color" — the blade
//   "ShaderPositionColor"          a_position, a_color — colour layers, fades
//   "ShaderPosition_uColor"        a_position, uniform vec4 "u_color" — primitives
// All take the uniform mat4 "u_MVPMatrix"; textured ones sample "u_texture" (unit 0).

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/math/Mat4.h"
#include "engine/render/GLProgram.h"

namespace eng {

inline constexpr const char* kShaderPositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kShaderPositionTexture = "ShaderPositionTexture";
inline constexpr const char* kShaderPositionTextureUColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kShaderPositionColor = "ShaderPositionColor";
inline constexpr const char* kShaderPositionUColor = "ShaderPosition_uColor";

class ShaderCache {
 public:
  static ShaderCache* getInstance();

  // The program of that name, or null (with a log line) for an unknown name. Built-ins always exist,
  // with or without a GL context.
  GLProgram* getProgram(const std::string& name);
  void addProgram(GLProgram* program, const std::string& name);
  // After the GL context was recreated: every program is rebuilt on its next use.
  void reloadDefaultShaders();

 private:
  ShaderCache();
  std::map<std::string, RefPtr<GLProgram>> m_programs;
};

// Makes "ShaderPositionTextureColor" current for one textured, coloured draw: the MVP uniform (the
// current one unless given), `blend`, the texture on unit 0 and all three attributes enabled.
// False, with nothing changed, when the program is missing.
bool useTextureColorProgram(const BlendFunc& blend, unsigned textureName);
bool useTextureColorProgram(const BlendFunc& blend, unsigned textureName, const Mat4& mvp);

}  // namespace eng
