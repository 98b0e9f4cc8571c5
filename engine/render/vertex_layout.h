// VertexLayout: how one buffer's bytes feed a shader's vertex inputs: for each input its
// location, its number of components, float or integer, and its byte offset, all at one stride;
// stepped once per vertex or, for instance data, once per instance.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class VertexLayout {
 public:
  struct Attribute {
    unsigned location;
    int components;
    bool integer;  // read as ivec (bone indices), not converted to float
    std::size_t offset;
  };

  explicit VertexLayout(std::size_t stride, bool perInstance = false) : stride_(stride), perInstance_(perInstance) {}

  VertexLayout& Floats(unsigned location, int components, std::size_t offset) {
    attributes_.push_back({location, components, false, offset});
    return *this;
  }
  VertexLayout& Ints(unsigned location, int components, std::size_t offset) {
    attributes_.push_back({location, components, true, offset});
    return *this;
  }

  std::size_t stride() const { return stride_; }
  bool perInstance() const { return perInstance_; }
  const std::vector<Attribute>& attributes() const { return attributes_; }

 private:
  std::size_t stride_;
  bool perInstance_;
  std::vector<Attribute> attributes_;
};

}  // namespace engine
