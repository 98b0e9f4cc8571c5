/*
 * Turns a pair of shader bodies into a linked GL program and sets its uniforms by name. Build puts
 * the header for the current context before each body, compiles both stages and links them; the
 * object then owns the program until its destructor deletes it. Use must come before Set, because
 * glUniform calls write to whichever program is current. All of it, the destructor included, needs
 * a current context.
 */
#include "engine/render/shader_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Returns 0 on failure, a name GL never gives a real shader, with the compiler's log in `error`
// and the shader object already deleted.
unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
  const unsigned shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool ShaderProgram::IsEs() { return !epoxy_is_desktop_gl(); }

std::string ShaderProgram::Prelude(ShaderTarget target) {
  // GLSL wants the version line ahead of any other code, so shader bodies must not carry their
  // own.
  if (target == ShaderTarget::kDesktop) return "#version 330 core\n";
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2D;\n"
         "precision highp sampler2DShadow;\n";
}

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error) {
  const std::string header = Prelude(IsEs() ? ShaderTarget::kEs : ShaderTarget::kDesktop);
  std::string compileError;
  const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertexBody, compileError);
  if (vs == 0) {
    error = "the " + name + " vertex shader does not compile: " + compileError;
    return false;
  }
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody, compileError);
  if (fs == 0) {
    glDeleteShader(vs);
    error = "the " + name + " fragment shader does not compile: " + compileError;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = "the " + name + " shaders do not link: " + log;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Location(const char* name) {
  const auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const int location = glGetUniformLocation(program_, name);
  // A missing uniform is cached too, as -1, which glUniform calls silently ignore. Uniforms the
  // linker dropped can thus still be set.
  locations_.emplace(name, location);
  return location;
}

void ShaderProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void ShaderProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void ShaderProgram::Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void ShaderProgram::Set(const char* name, const glm::mat4& v) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine
