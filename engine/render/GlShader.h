#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"

// One linked GLSL program. The bodies are written once, in the common subset of GLSL ES 3.00
// and GLSL 3.30; Build puts the header of the current context in front of them.
class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // False with the compiler's log; `name` only labels the message.
  bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool es, std::string* error);
  void Use() const { glUseProgram(program); }
  bool IsBuilt() const { return program != 0; }

  GLint Location(const char* uniform) const { return glGetUniformLocation(program, uniform); }
  void Set(const char* uniform, float v) const { glUniform1f(Location(uniform), v); }
  void Set(const char* uniform, int v) const { glUniform1i(Location(uniform), v); }
  void Set(const char* uniform, const glm::vec2& v) const { glUniform2fv(Location(uniform), 1, &v.x); }
  void Set(const char* uniform, const glm::vec3& v) const { glUniform3fv(Location(uniform), 1, &v.x); }
  void Set(const char* uniform, const glm::vec4& v) const { glUniform4fv(Location(uniform), 1, &v.x); }
  void Set(const char* uniform, const glm::mat4& m) const { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program = 0;
};
