// GlBuffer: one GL buffer of vertices, indices or per-instance data, freed with the object
// (move-only; needs the context that made it). A vertex array says how its bytes are read.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

enum class BufferUsage {
  kStatic,  ///< written once (a mesh)
  kStream,  ///< rewritten every frame (effects, instances, interface quads)
};

class GlBuffer {
 public:
  GlBuffer() = default;
  ~GlBuffer();
  GlBuffer(GlBuffer&& other) noexcept;
  GlBuffer& operator=(GlBuffer&& other) noexcept;
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;

  static GlBuffer Create();

  /// Replaces the contents. Leaves the buffer bound as GL_ARRAY_BUFFER.
  void Upload(const void* data, std::size_t bytes, BufferUsage usage);
  template <class T>
  void Upload(const std::vector<T>& items, BufferUsage usage) {
    Upload(items.data(), items.size() * sizeof(T), usage);
  }
  unsigned handle() const { return name_; }

 private:
  explicit GlBuffer(unsigned name) : name_(name) {}
  unsigned name_ = 0;
};

}  // namespace engine
