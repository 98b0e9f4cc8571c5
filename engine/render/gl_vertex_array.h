// GlVertexArray: one GL vertex array object, freed with the object (move-only; needs the context
// that made it): which buffers a draw reads its vertex inputs and indices from, and how.
#pragma once

#include <cstddef>

namespace engine {

class GlBuffer;
class VertexLayout;

class GlVertexArray {
 public:
  GlVertexArray() = default;
  ~GlVertexArray();
  GlVertexArray(GlVertexArray&& other) noexcept;
  GlVertexArray& operator=(GlVertexArray&& other) noexcept;
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;

  static GlVertexArray Create();

  /// Points the layout's inputs at `buffer`, starting `firstByte` into it (instances drawn
  /// from the middle of a shared buffer). Leaves this array bound.
  void Attach(const GlBuffer& buffer, const VertexLayout& layout, std::size_t firstByte = 0);
  /// Indexed draws of this array read 32-bit indices from `indices`. Leaves this array bound.
  void AttachIndices(const GlBuffer& indices);
  void Bind() const;
  static void Unbind();

 private:
  explicit GlVertexArray(unsigned name) : name_(name) {}
  unsigned name_ = 0;
};

}  // namespace engine
