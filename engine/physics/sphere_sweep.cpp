#include "engine/physics/sphere_sweep.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {
namespace {

// The point of triangle abc nearest p, by the region of the triangle p projects into.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const glm::vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const glm::vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Inside the triangle, by the sides of its three edges as seen along its normal.
bool Inside(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& n) {
  constexpr float kSlack = -1e-6f;
  return glm::dot(glm::cross(b - a, p - a), n) >= kSlack && glm::dot(glm::cross(c - b, p - b), n) >= kSlack &&
         glm::dot(glm::cross(a - c, p - c), n) >= kSlack;
}

}  // namespace

SphereSweep::SphereSweep(const glm::vec3& origin, const glm::vec3& direction, float length, float radius)
    : origin_(origin), direction_(direction), radius_(radius), distance_(length) {}

void SphereSweep::Take(float t, const glm::vec3& point, const glm::vec3& normal, int index) {
  if (t < 0.0f || t > distance_ || (t == distance_ && index_ >= 0)) return;
  distance_ = t;
  point_ = point;
  normal_ = normal;
  index_ = index;
}

void SphereSweep::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, int index) {
  const glm::vec3 cross = glm::cross(b - a, c - a);
  const float area = glm::length(cross);
  // Already touching: the sweep starts in contact.
  const glm::vec3 nearest = ClosestOnTriangle(origin_, a, b, c);
  const glm::vec3 away = origin_ - nearest;
  const float gap = glm::length(away);
  if (gap <= radius_) {
    glm::vec3 normal = gap > 1e-6f ? away / gap : (area > 0.0f ? cross / area : -direction_);
    if (gap <= 1e-6f && glm::dot(normal, direction_) > 0.0f) normal = -normal;
    Take(0.0f, nearest, normal, index);
    return;
  }
  // The face, from the side the sphere starts on: the first touch inside it comes before any edge's.
  if (area > 1e-12f) {
    const glm::vec3 wound = cross / area;  // the side the corners wind round, for the inside test
    glm::vec3 n = wound;
    float height = glm::dot(origin_ - a, n);
    if (height < 0.0f) {
      n = -n;
      height = -height;
    }
    const float closing = -glm::dot(direction_, n);
    if (closing > 0.0f && height > radius_) {
      const float t = (height - radius_) / closing;
      const glm::vec3 touch = origin_ + direction_ * t - n * radius_;
      if (t <= distance_ && Inside(touch, a, b, c, wound)) {
        Take(t, touch, n, index);
        return;
      }
    }
  }
  Edge(a, b, index);
  Edge(b, c, index);
  Edge(c, a, index);
  Corner(a, index);
  Corner(b, index);
  Corner(c, index);
}

// The sphere's centre reaching the cylinder of its radius round the edge, within the edge's ends.
void SphereSweep::Edge(const glm::vec3& p, const glm::vec3& q, int index) {
  const glm::vec3 edge = q - p;
  const float length = glm::length(edge);
  if (length < 1e-6f) return;
  const glm::vec3 along = edge / length;
  const glm::vec3 m = origin_ - p;
  const glm::vec3 mAcross = m - along * glm::dot(m, along);
  const glm::vec3 dAcross = direction_ - along * glm::dot(direction_, along);
  const float a = glm::dot(dAcross, dAcross);
  if (a < 1e-12f) return;  // moving along the edge: only its ends can be met
  const float b = glm::dot(mAcross, dAcross);
  const float c = glm::dot(mAcross, mAcross) - radius_ * radius_;
  if (c <= 0.0f || b >= 0.0f) return;
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return;
  const float t = (-b - std::sqrt(discriminant)) / a;
  if (t > distance_) return;
  const glm::vec3 centre = origin_ + direction_ * t;
  const float s = glm::dot(centre - p, along);
  if (s < 0.0f || s > length) return;
  const glm::vec3 touch = p + along * s;
  Take(t, touch, glm::normalize(centre - touch), index);
}

void SphereSweep::Corner(const glm::vec3& v, int index) {
  const glm::vec3 m = origin_ - v;
  const float b = glm::dot(m, direction_);
  const float c = glm::dot(m, m) - radius_ * radius_;
  if (c <= 0.0f || b >= 0.0f) return;
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return;
  const float t = -b - std::sqrt(discriminant);
  if (t > distance_) return;
  Take(t, v, glm::normalize(origin_ + direction_ * t - v), index);
}

}  // namespace engine
