/*
 * Appends vertices and triangles to a mesh, and moves, paints and merges whole meshes. Generators
 * add vertices first and pass the returned indices to the triangle calls, which read positions and
 * normals back to choose the winding.
 */
#include "engine/render/mesh_builder.h"

#include <glm/geometric.hpp>

namespace engine {

std::uint32_t MeshBuilder::Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  mesh_.positions.push_back(position);
  // The normal may have any length except zero, which cannot be normalised.
  mesh_.normals.push_back(glm::normalize(normal));
  mesh_.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

// For (0,0,0), (1,0,0), (0,1,0) this gives (0,0,-1): the triangle is counter-clockwise for a
// viewer on the -Z side.
glm::vec3 MeshBuilder::FrontNormal(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
  // The world is left-handed, so the counter-clockwise side is the opposite of the usual
  // right-handed cross product.
  return glm::cross(p2 - p0, p1 - p0);
}

void MeshBuilder::FacingTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3& pa = mesh_.positions[a];
  const glm::vec3& pb = mesh_.positions[b];
  const glm::vec3& pc = mesh_.positions[c];
  const glm::vec3 front = FrontNormal(pa, pb, pc);
  const float scale = glm::length(pb - pa) * glm::length(pc - pa);
  // The length of front is scale times the sine of the angle at a, so the test is independent of
  // the triangle's size; the negated comparison also drops NaN.
  if (!(glm::length(front) > 1e-6f * scale) || scale == 0.0f) return;
  const glm::vec3 normals = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
  if (glm::dot(front, normals) >= 0.0f) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  } else {
    mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
  }
}

// The quad is split along a-c and each half picks its own winding; where two neighbouring corners
// coincide, one half is dropped and the other remains.
void MeshBuilder::FacingQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  FacingTriangle(a, b, c);
  FacingTriangle(a, c, d);
}

void MeshBuilder::Transform(MeshData& mesh, const glm::quat& rotation, const glm::vec3& offset) {
  for (glm::vec3& p : mesh.positions) p = rotation * p + offset;
  for (glm::vec3& n : mesh.normals) n = glm::normalize(rotation * n);
  for (MeshBone& bone : mesh.bones) {
    if (bone.parent >= 0) continue;  // children sit relative to their parents and move with them
    bone.position = rotation * bone.position + offset;
    bone.rotation = rotation * bone.rotation;
  }
}

void MeshBuilder::Paint(MeshData& mesh, const glm::vec4& color) { mesh.colors.assign(mesh.positions.size(), color); }

void MeshBuilder::Merge(MeshData& into, const MeshData& part) {
  const std::size_t firstVertex = into.positions.size();
  const int firstBone = static_cast<int>(into.bones.size());
  // Append keeps skin weights only when both sides have them; a skinned part added to an empty
  // mesh keeps its own.
  const bool takeSkin = into.positions.empty() && !part.boneWeights.empty();
  // takeSkin has to be worked out before this call, which fills the positions it tests.
  into.Append(part);
  if (takeSkin) {
    into.boneIndices = part.boneIndices;
    into.boneWeights = part.boneWeights;
  } else if (!into.boneWeights.empty()) {
    // The part's bones are added after the existing ones, so with firstBone 5 its index 2 becomes
    // 7; earlier vertices keep theirs.
    for (std::size_t v = firstVertex; v < into.boneIndices.size(); ++v) into.boneIndices[v] += glm::ivec4(firstBone);
  }
  for (MeshBone bone : part.bones) {
    if (bone.parent >= 0) bone.parent += firstBone;
    into.bones.push_back(std::move(bone));
  }
}

}  // namespace engine
