/*
 * Builds a GL program from two shader bodies that serve both ES and desktop GL, and owns it until
 * destruction. Each body is compiled behind the header for the context, then both are linked. The
 * GL context must be current for Build and for the destructor.
 */
#include "engine/render/GlShader.h"

#include <vector>

namespace {

const char* esHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
const char* coreHeader = "#version 330 core\n";

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte is allocated, so an empty log still reads as a valid empty string.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum stage, const char* header, const char* body, std::string* log) {
  GLuint shader = glCreateShader(stage);
  // The header goes first because GLSL requires #version ahead of other code; the bodies must not
  // carry their own.
  const char* parts[2] = {header, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  *log = InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlShader::~GlShader() {
  if (program) glDeleteProgram(program);
}

bool GlShader::Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool es,
                     std::string* error) {
  const char* header = es ? esHeader : coreHeader;
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody, &log);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header, fragmentBody, &log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (error) *error = "shader '" + name + "' does not compile: " + log;
    return false;
  }
  GLuint linked = glCreateProgram();
  glAttachShader(linked, vs);
  glAttachShader(linked, fs);
  glLinkProgram(linked);
  // An attached shader is only marked for deletion here; GL frees it when the program goes, so
  // both link outcomes are covered.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(linked, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = "shader '" + name + "' does not link: " + InfoLog(linked, true);
    glDeleteProgram(linked);
    return false;
  }
  // The old program is dropped only after a successful link, so a failed rebuild leaves the
  // previous one usable.
  if (program) glDeleteProgram(program);
  program = linked;
  return true;
}
