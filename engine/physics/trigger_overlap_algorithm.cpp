/*
 * Answers whether a trigger touches a triangle shape, with one contact at most per step. Install
 * registers a CreateFunc for each convex and triangle type in both orders; when Bullet meets a
 * pair, that function looks at the objects' flags and makes either this algorithm or the one the
 * configuration would have made. processCollision then brings the convex shape's bounds into the
 * triangle shape's space, lets FirstTouch test the triangles there, and writes the touch into a
 * manifold that is kept until the algorithm is destroyed.
 */
#include "engine/physics/trigger_overlap_algorithm.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <new>

namespace engine {
namespace {

// The first triangle the convex shape touches, with where and how deep, as Bullet's convex test
// of a shape against one triangle reports it (the triangle carries the terrain's margin).
struct FirstTouch final : btTriangleCallback {
  const btConvexShape* convex = nullptr;
  btTransform convexPose;
  btTransform concavePose;
  btScalar margin = 0;
  btVector3 low, high;  // the convex shape's bounds in the concave shape's space, padded
  bool found = false;
  int part = 0, index = 0;
  btVector3 normalOnTriangle, pointOnTriangle;
  btScalar depth = 0;

  void processTriangle(btVector3* v, int partId, int triangleIndex) override {
    // The walk over the triangles cannot be stopped from here, so the rest are let through
    // untested.
    if (found) return;
    // The terrain's walk hands over a cell more on every side than the bounds cover.
    for (int axis = 0; axis < 3; ++axis) {
      if (std::max({v[0][axis], v[1][axis], v[2][axis]}) < low[axis]) return;
      if (std::min({v[0][axis], v[1][axis], v[2][axis]}) > high[axis]) return;
    }
    btTriangleShape triangle(v[0], v[1], v[2]);
    triangle.setMargin(margin);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(convex, &triangle, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    // The convex shape is A and the triangle B, so the normal and point that come back lie on the
    // triangle, the normal pointing towards the convex shape.
    input.m_transformA = convexPose;
    input.m_transformB = concavePose;
    // Shapes whose cores lie further apart than both margins cannot touch: the search may stop.
    const btScalar reach = convex->getMargin() + margin;
    // Two margins of 0.04 give 0.0064; the small addition keeps a pair exactly at the limit within
    // the search.
    input.m_maximumDistanceSquared = reach * reach + btScalar(1e-6);
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // A positive distance is a gap; exactly 0 counts as a touch.
    if (!out.m_hasResult || out.m_distance > btScalar(0)) return;
    found = true;
    part = partId;
    index = triangleIndex;
    normalOnTriangle = out.m_normalOnBInWorld;
    pointOnTriangle = out.m_pointInWorld;
    depth = out.m_distance;
  }
};

struct CreateFunc final : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* fallback = nullptr;
  int triggerFlag = 0;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    // Either object may be the trigger: with a flag of 4, user indices 0 and 4 give 4 and the pair
    // is taken.
    const int flags = a->getCollisionObject()->getUserIndex2() | b->getCollisionObject()->getUserIndex2();
    if ((flags & triggerFlag) == 0) return fallback != nullptr ? fallback->CreateCollisionAlgorithm(info, a, b) : nullptr;
    // The dispatcher supplies the memory and takes it back after the destructor has run, so a
    // plain new would not match.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(info, a, b);
  }
};

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
  // getNewManifold adds the manifold to the dispatcher's list, which would keep it after the pair
  // is gone.
  if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                               const btDispatcherInfo& /*dispatchInfo*/, btManifoldResult* result) {
  // Pairs arrive in either order; the casts below rely on Install registering only pairs of one
  // convex and one triangle shape.
  const bool concaveFirst = a->getCollisionShape()->isConcave();
  const btCollisionObjectWrapper* convexWrap = concaveFirst ? b : a;
  const btCollisionObjectWrapper* concaveWrap = concaveFirst ? a : b;
  if (manifold_ == nullptr) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  result->setPersistentManifold(manifold_);
  // Each step says afresh whether the trigger touches: nothing is kept from the last one.
  manifold_->clearManifold();

  const auto* concave = static_cast<const btConcaveShape*>(concaveWrap->getCollisionShape());
  FirstTouch touch;
  touch.convex = static_cast<const btConvexShape*>(convexWrap->getCollisionShape());
  touch.convexPose = convexWrap->getWorldTransform();
  touch.concavePose = concaveWrap->getWorldTransform();
  touch.margin = concave->getMargin();
  btVector3 low, high;
  // processAllTriangles takes its box in the shape's own space, hence the relative pose.
  touch.convex->getAabb(touch.concavePose.inverse() * touch.convexPose, low, high);
  const btScalar pad = touch.margin + result->m_closestPointDistanceThreshold;
  touch.low = low - btVector3(pad, pad, pad);
  touch.high = high + btVector3(pad, pad, pad);
  concave->processAllTriangles(&touch, touch.low, touch.high);
  if (!touch.found) return;
  if (concaveFirst) {
    // The result wants the normal on its second object, the trigger, and the point on it.
    result->setShapeIdentifiersA(touch.part, touch.index);
    // With normal (0, 1, 0), triangle point at y 0 and depth -0.1, this adds normal (0, -1, 0) at
    // y -0.1, on the convex shape.
    result->addContactPoint(-touch.normalOnTriangle, touch.pointOnTriangle + touch.normalOnTriangle * touch.depth, touch.depth);
  } else {
    result->setShapeIdentifiersB(touch.part, touch.index);
    result->addContactPoint(touch.normalOnTriangle, touch.pointOnTriangle, touch.depth);
  }
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ != nullptr) manifolds.push_back(manifold_);
}

std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> TriggerOverlapAlgorithm::Install(
    btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration, int triggerFlag) {
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> funcs;
  const int triangleShapes[] = {TRIANGLE_MESH_SHAPE_PROXYTYPE, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE};
  // Bullet numbers its convex shape types below CONCAVE_SHAPES_START_HERE, so this reaches them
  // all.
  for (int convex = 0; convex < CONCAVE_SHAPES_START_HERE; ++convex) {
    for (int concave : triangleShapes) {
      for (const auto& [first, second] : {std::pair{convex, concave}, std::pair{concave, convex}}) {
        auto func = std::make_unique<CreateFunc>();
        // Taken from the configuration, not from the dispatcher's table, so a second Install would
        // not chain onto the first one's functions.
        func->fallback = configuration.getCollisionAlgorithmCreateFunc(first, second);
        func->triggerFlag = triggerFlag;
        // The dispatcher keeps the bare pointer; the function sits on the heap, so moving its
        // owner into the vector leaves that pointer valid.
        dispatcher.registerCollisionCreateFunc(first, second, func.get());
        funcs.push_back(std::move(func));
      }
    }
  }
  return funcs;
}

}  // namespace engine
