/*
 * Runs coroutines as cooperative routines on top of the frame loop. Start takes over the coroutine
 * and resumes it at once; when it awaits, the wait's await_suspend records on the current entry
 * what to wait for. Each phase then resumes the entries whose wait is over, and finished or
 * stopped ones are only marked until Sweep frees them. The link between a wait and its entry is
 * g_current, which is set only while Resume runs.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/engine/time.h"

namespace umb {

enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame, Fixed, Until };

struct RoutineEntry {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle top;
  // The coroutine that awaited last, which need not be top; top is the one that is owned and
  // destroyed.
  std::coroutine_handle<> resume;
  WaitKind kind = WaitKind::None;
  double until = 0;
  std::int64_t registeredFrame = -1;
  std::function<bool()> condition;
  bool stopped = false;
  bool running = false;
};

namespace {
// Null outside Resume, which is how Register notices a wait that no routine started.
thread_local RoutineEntry* g_current = nullptr;

void Register(std::coroutine_handle<> h, WaitKind kind, double until = 0) {
  RoutineEntry* e = g_current;
  if (!e) throw std::logic_error("a wait was awaited outside a routine started with StartCoroutine");
  e->resume = h;
  e->kind = kind;
  e->until = until;
  e->registeredFrame = Time::frameCount();
}
}  // namespace

// Rethrows to get at the exception's type and message, prints it and ends the process: a failed
// routine is not survivable.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "routine failed: %s\n", ex.what());
  } catch (...) {
    std::fprintf(stderr, "routine failed\n");
  }
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_handle) _handle.destroy();
    _handle = o._handle;
    o._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

// The deadline is absolute: at time 10, a wait of 1.5 seconds is due from 11.5 on.
void WaitForSeconds::await_suspend(std::coroutine_handle<> h) { Register(h, WaitKind::Scaled, Time::time() + seconds); }
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) {
  Register(h, WaitKind::Real, Time::unscaledTime() + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) { Register(h, WaitKind::NextFrame); }
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<> h) { Register(h, WaitKind::EndOfFrame); }
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<> h) { Register(h, WaitKind::Fixed); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
  Register(h, WaitKind::Until);
  // Register has already thrown if there is no current entry, so the pointer is valid here.
  g_current->condition = condition;
}

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler scheduler;
  return scheduler;
}

RoutineEntry& RoutineScheduler::Current() { return *g_current; }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  // Nothing left to run: no entry is made and the caller gets a default id.
  if (routine.done()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++_nextId;
  entry->owner = owner;
  entry->top = routine.release();
  entry->resume = entry->top;
  RoutineEntry& e = *entry;
  _entries.push_back(std::move(entry));
  // Like a call: the routine runs at once up to its first wait.
  Resume(e);
  return {e.id};
}

// Clears the old wait first, since the routine registers its next one while it runs. The previous
// entry is restored afterwards because a routine may start another from inside its own step.
void RoutineScheduler::Resume(RoutineEntry& e) {
  RoutineEntry* previous = g_current;
  g_current = &e;
  e.kind = WaitKind::None;
  e.condition = nullptr;
  e.running = true;
  ++_running;
  e.resume.resume();
  --_running;
  e.running = false;
  g_current = previous;
  if (e.top.done()) e.stopped = true;
}

// Only marks the entry. A routine that stops itself still runs on to its next wait and is not
// resumed after that.
void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : _entries)
    if (e->id == id.value) e->stopped = true;
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& e : _entries)
    if (e->owner == owner) e->stopped = true;
  Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& e : _entries)
    if (e->id == id.value) return !e->stopped;
  return false;
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e->stopped; }));
}

void RoutineScheduler::RunPhase(Phase phase) {
  // Routines started during this phase wait for the next one: iterate over what existed on entry.
  std::size_t count = _entries.size();
  // Walks by index because a resumed routine may start others and make the vector grow; the
  // entries are allocated separately, so the reference stays valid.
  for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
    RoutineEntry& e = *_entries[i];
    if (e.stopped || e.running) continue;
    bool ready = false;
    switch (e.kind) {
      case WaitKind::Scaled:
        // The frame test makes even a wait of zero seconds last until a later frame.
        ready = phase == Phase::Frame && e.registeredFrame != Time::frameCount() && Time::time() >= e.until;
        break;
      case WaitKind::Real:
        ready = phase == Phase::Frame && e.registeredFrame != Time::frameCount() && Time::unscaledTime() >= e.until;
        break;
      case WaitKind::NextFrame:
        ready = phase == Phase::Frame && e.registeredFrame != Time::frameCount();
        break;
      // Has no frame test, so a wait made during the frame phase ends in the same frame.
      case WaitKind::EndOfFrame: ready = phase == Phase::EndOfFrame; break;
      case WaitKind::Fixed: ready = phase == Phase::Fixed; break;
      case WaitKind::Until: ready = phase == Phase::Frame && e.condition && e.condition(); break;
      case WaitKind::None: break;
    }
    if (ready) Resume(e);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (_running > 0) return;  // never free a frame that is on the stack
  auto it = std::remove_if(_entries.begin(), _entries.end(), [](std::unique_ptr<RoutineEntry>& e) {
    if (!e->stopped) return false;
    // Entries own their coroutine through the raw handle released in Start, so it must be
    // destroyed by hand.
    if (e->top) e->top.destroy();
    return true;
  });
  _entries.erase(it, _entries.end());
}

void RoutineScheduler::RunFramePhase() { RunPhase(Phase::Frame); }
void RoutineScheduler::RunEndOfFramePhase() { RunPhase(Phase::EndOfFrame); }
void RoutineScheduler::RunFixedPhase() { RunPhase(Phase::Fixed); }

// Called from inside a routine, this only marks the entries; they are freed by a later sweep once
// none is running.
void RoutineScheduler::Clear() {
  for (auto& e : _entries) e->stopped = true;
  Sweep();
}

}  // namespace umb
