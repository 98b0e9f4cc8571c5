/*
 * Records in a vertex array where a draw finds its inputs and indices. Attach can be called once
 * per buffer, for example for vertices and then for instances, provided their layouts use
 * different locations.
 */
#include "engine/render/gl_vertex_array.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/render/gl_buffer.h"
#include "engine/render/vertex_layout.h"

namespace engine {

GlVertexArray::~GlVertexArray() {
  if (name_ != 0) glDeleteVertexArrays(1, &name_);
}

GlVertexArray::GlVertexArray(GlVertexArray&& other) noexcept : name_(std::exchange(other.name_, 0)) {}

GlVertexArray& GlVertexArray::operator=(GlVertexArray&& other) noexcept {
  if (this != &other) {
    if (name_ != 0) glDeleteVertexArrays(1, &name_);
    name_ = std::exchange(other.name_, 0);
  }
  return *this;
}

GlVertexArray GlVertexArray::Create() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return GlVertexArray(name);
}

void GlVertexArray::Attach(const GlBuffer& buffer, const VertexLayout& layout, std::size_t firstByte) {
  glBindVertexArray(name_);
  // The pointer calls below capture the buffer bound here.
  glBindBuffer(GL_ARRAY_BUFFER, buffer.handle());
  const auto stride = GLsizei(layout.stride());
  for (const VertexLayout::Attribute& a : layout.attributes()) {
    // GL takes the byte offset as a pointer: firstByte 640 and offset 12 give 652.
    const void* at = reinterpret_cast<const void*>(firstByte + a.offset);
    glEnableVertexAttribArray(a.location);
    if (a.integer) {
      glVertexAttribIPointer(a.location, a.components, GL_INT, stride, at);
    } else {
      glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, at);
    }
    glVertexAttribDivisor(a.location, layout.perInstance() ? 1 : 0);
  }
}

void GlVertexArray::AttachIndices(const GlBuffer& indices) {
  // The index buffer binding belongs to the bound vertex array, so this must come first.
  glBindVertexArray(name_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.handle());
}

void GlVertexArray::Bind() const { glBindVertexArray(name_); }

void GlVertexArray::Unbind() { glBindVertexArray(0); }

}  // namespace engine
