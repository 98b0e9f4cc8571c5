// TriggerOverlapAlgorithm: how a trigger meets the terrain or a triangle mesh. A trigger only
// asks whether it touches, so the triangles under it are tested one by one only until the first
// that it touches, and that one touch is all its contact holds; Bullet's own algorithm would build
// a full contact of up to four points from every triangle under the trigger, every step, for a
// box that rides along the ground under the car or at a zombie's feet.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <memory>
#include <vector>

class btCollisionDispatcher;
class btCollisionConfiguration;
class btPersistentManifold;

namespace engine {

class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                          const btCollisionObjectWrapper* b);
  ~TriggerOverlapAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  /// Puts the algorithm in front of the configuration's own for every pair of a convex shape and a
  /// triangle shape (terrain, triangle mesh): pairs with a trigger (`triggerFlag` in an object's
  /// second user index) take it, the others the configuration's algorithm as before. The returned
  /// functions must outlive the dispatcher's use of them.
  static std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> Install(btCollisionDispatcher& dispatcher,
                                                                              btCollisionConfiguration& configuration,
                                                                              int triggerFlag);

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine
