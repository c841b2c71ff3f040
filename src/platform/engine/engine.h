#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine_system.h"

namespace umb {

/// The frame loop. One frame: input; main-thread queue; pending Starts; fixed steps of Time::fixedDeltaTime()
/// accumulated from scaled time (each: FixedUpdate, physics step with contacts, fixed-step routines); Update;
/// frame routines; animation; LateUpdate; drawing with the interface pass; end-of-frame routines and calls;
/// deferred destruction; a requested scene load.
class Engine {
 public:
  static Engine& Instance();

  /// Adds a subsystem; the engine owns it. Returns it for convenience.
  template <typename T> T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    AddSystemImpl(std::move(system));
    return raw;
  }
  template <typename T> T* GetSystem() const {
    for (auto& s : _systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  void RemoveAllSystems();

  /// Runs one frame of `unscaledDt` real seconds.
  void Step(float unscaledDt);
  /// Runs frames until Quit or until `maxFrames` (0 = no limit). With fixedFrameTime every frame lasts
  /// 1/60 s and nothing waits (headless) unless `paced`, when each also takes 1/60 s of the clock; otherwise
  /// frames follow the clock at the target frame rate.
  void Run(long long maxFrames, bool fixedFrameTime, bool paced = false);
  void Quit() { _quit = true; }
  bool quitRequested() const { return _quit; }

  /// Runs `fn` once after the current frame has been drawn.
  void RunAtEndOfFrame(std::function<void()> fn) { _endOfFrame.push_back(std::move(fn)); }

  void NotifyApplicationPause(bool paused);
  void NotifyApplicationFocus(bool focused);

  /// Destroys every object, clears routines, resets the clock (tests and shutdown). Systems stay.
  void ResetWorld();

 private:
  void AddSystemImpl(std::unique_ptr<EngineSystem> system);
  std::vector<std::unique_ptr<EngineSystem>> _systems;
  std::vector<std::function<void()>> _endOfFrame;
  double _fixedAccumulator = 0;
  bool _quit = false;
};

}  // namespace umb
