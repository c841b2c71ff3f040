#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace umb {

class Component;
struct RoutineEntry;

/// A waiting routine: a C++20 coroutine owned by a component and resumed by the frame loop.
/// Write `Routine Foo() { co_await WaitForSeconds{0.5f}; ... }` and start it with `StartCoroutine(Foo())`.
/// `co_await Other()` runs another routine to its end before going on.
class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !_handle || _handle.done(); }
  Handle release() { auto h = _handle; _handle = {}; return h; }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    _handle.promise().continuation = parent;
    return _handle;
  }
  void await_resume() noexcept {}

 private:
  Handle _handle;
};

/// Identifies a started routine so that it can be stopped; stays harmless after the routine ends.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

/// Scaled seconds: frozen while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
/// Real seconds, unaffected by the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
/// Resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
/// Resumes after this frame has been drawn.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
/// Resumes after the next physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
/// Resumes in the first routine phase in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

/// Runs the routines of all components; the frame loop calls its phases.
class RoutineScheduler {
 public:
  static RoutineScheduler& Instance();

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(Component* owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  void RunFramePhase();
  void RunEndOfFramePhase();
  void RunFixedPhase();
  void Clear();

 private:
  enum class Phase { Frame, EndOfFrame, Fixed };
  void RunPhase(Phase phase);
  void Resume(RoutineEntry& e);
  void Sweep();
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct NextFrame;
  friend struct WaitForEndOfFrame;
  friend struct WaitForFixedUpdate;
  friend struct WaitUntil;
  static RoutineEntry& Current();

  std::vector<std::unique_ptr<RoutineEntry>> _entries;
  std::uint64_t _nextId = 0;
  int _running = 0;
};

}  // namespace umb
