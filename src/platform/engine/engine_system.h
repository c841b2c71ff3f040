#pragma once

namespace umb {

/// A subsystem driven by the frame loop (input, physics, tweens, rendering, audio).
/// Each hook runs at its place in the frame; see Engine::Step.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Lower runs first within a hook.
  virtual int Order() const { return 0; }
  virtual void PollInput() {}
  /// One fixed step, after FixedUpdate; contacts are reported from here.
  virtual void PhysicsStep(float /*fixedDt*/) {}
  /// After Update and the routines: tweens and other animation.
  virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
  /// Draws the frame. A system that draws also runs the interface pass (World::RunGui) between world and
  /// present, and says so with RunsGuiPass.
  virtual void Render() {}
  virtual bool RunsGuiPass() const { return false; }
  virtual void EndOfFrame() {}
  virtual void OnSceneUnloading() {}
};

}  // namespace umb
