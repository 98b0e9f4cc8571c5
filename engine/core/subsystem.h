// Subsystem: a part of the engine that the frame loop drives at fixed points of each frame
// (platform events, the physics step, navigation and animation, rendering, end-of-frame work).
#pragma once

namespace engine {

class Object;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// Step 1 of a frame: window, keyboard, mouse and touch events; input devices.
  virtual void FrameStart() {}
  /// One physics step of `dt` seconds, after every FixedUpdate of the step.
  virtual void PhysicsStep(float /*dt*/) {}
  /// After Update and the routines waiting for a frame: navigation agents, animation.
  virtual void AfterUpdate(float /*dt*/) {}
  /// After LateUpdate: cameras that follow what moved this frame.
  virtual void AfterLateUpdate(float /*dt*/) {}
  virtual void Render() {}
  /// Last thing in a frame, after destroys and scene loads.
  virtual void EndOfFrame() {}
  /// A game object or component has just been destroyed in effect: it must leave the world now,
  /// though it is freed only at the end of the frame.
  virtual void OnDestroyEffect(Object& /*object*/) {}
};

}  // namespace engine
