#include "engine/render/gl_buffer.h"

#include <epoxy/gl.h>

#include <utility>

namespace engine {

GlBuffer::~GlBuffer() {
  if (name_ != 0) glDeleteBuffers(1, &name_);
}

GlBuffer::GlBuffer(GlBuffer&& other) noexcept : name_(std::exchange(other.name_, 0)) {}

GlBuffer& GlBuffer::operator=(GlBuffer&& other) noexcept {
  if (this != &other) {
    if (name_ != 0) glDeleteBuffers(1, &name_);
    name_ = std::exchange(other.name_, 0);
  }
  return *this;
}

GlBuffer GlBuffer::Create() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return GlBuffer(name);
}

void GlBuffer::Upload(const void* data, std::size_t bytes, BufferUsage usage) {
  // Through the array binding whatever the contents: binding an element buffer here would
  // attach it to whichever vertex array happens to be bound.
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, usage == BufferUsage::kStatic ? GL_STATIC_DRAW : GL_STREAM_DRAW);
}

}  // namespace engine
