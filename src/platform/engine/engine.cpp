#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/routine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace umb {

namespace {
// A long stall (debugger, slow disk) must not turn into hundreds of physics steps at once.
constexpr float kMaxFrameDelta = 0.1f;
}  // namespace

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

void Engine::AddSystemImpl(std::unique_ptr<EngineSystem> system) {
  _systems.push_back(std::move(system));
  std::stable_sort(_systems.begin(), _systems.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void Engine::RemoveAllSystems() { _systems.clear(); }

void Engine::Step(float unscaledDt) {
  World& world = World::Instance();
  unscaledDt = std::clamp(unscaledDt, 0.0f, kMaxFrameDelta);
  Time::s_unscaledDeltaTime = unscaledDt;
  Time::s_deltaTime = unscaledDt * Time::s_timeScale;
  Time::s_unscaledTime += unscaledDt;
  Time::s_time += Time::s_deltaTime;
  ++Time::s_frameCount;

  for (auto& s : _systems) s->PollInput();
  MainThreadQueue::Instance().Drain();
  world.RunPendingStarts();

  _fixedAccumulator += Time::s_deltaTime;
  const float fixedDt = Time::s_fixedDeltaTime;
  while (fixedDt > 0 && _fixedAccumulator >= fixedDt - 1e-7) {
    _fixedAccumulator -= fixedDt;
    Time::s_inFixed = true;
    world.RunFixedUpdate();
    for (auto& s : _systems) s->PhysicsStep(fixedDt);
    RoutineScheduler::Instance().RunFixedPhase();
    Time::s_inFixed = false;
    world.RunPendingStarts();
  }

  world.RunUpdate();
  RoutineScheduler::Instance().RunFramePhase();
  for (auto& s : _systems) s->Animate(Time::s_deltaTime, unscaledDt);
  world.RunLateUpdate();

  bool guiDone = false;
  for (auto& s : _systems) {
    s->Render();
    guiDone = guiDone || s->RunsGuiPass();
  }
  if (!guiDone) world.RunGui();

  RoutineScheduler::Instance().RunEndOfFramePhase();
  auto calls = std::move(_endOfFrame);
  _endOfFrame.clear();
  for (auto& fn : calls) fn();
  for (auto& s : _systems) s->EndOfFrame();

  world.FlushDestroyed();
  if (Scenes::HasPendingLoad()) {
    for (auto& s : _systems) s->OnSceneUnloading();
    Scenes::ProcessPendingLoad();
    // A scene's first fixed step falls in its first frame whatever the frames before it left over, so a level
    // plays the same from the menus as from a tool that starts with it.
    _fixedAccumulator = 0;
  }
}

void Engine::Run(long long maxFrames, bool fixedFrameTime, bool paced) {
  using Clock = std::chrono::steady_clock;
  _quit = false;
  // Every frame lasts one tick of the target rate, in a window too: the same input then gives the same run as
  // in a headless replay or on the server's check, whatever the machine's speed. The clock only paces the
  // frames; a machine that falls far behind plays slower rather than in bigger steps.
  auto next = Clock::now();
  const auto start = next;
  for (long long frame = 0; !_quit && (maxFrames <= 0 || frame < maxFrames); ++frame) {
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    Step(1.0f / static_cast<float>(fps));
    if (fixedFrameTime) {
      // On the clock from the first frame: a slow frame is made up by the next ones, so the run keeps pace.
      if (paced) std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>((frame + 1.0) / fps)));
      continue;
    }
    auto tick = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next += tick;
    auto now = Clock::now();
    if (now > next + 4 * tick) next = now;
    std::this_thread::sleep_until(next);
  }
}

void Engine::NotifyApplicationPause(bool paused) { World::Instance().RunApplicationPause(paused); }
void Engine::NotifyApplicationFocus(bool focused) { World::Instance().RunApplicationFocus(focused); }

void Engine::ResetWorld() {
  World::Instance().Reset();
  RoutineScheduler::Instance().Clear();
  _endOfFrame.clear();
  _fixedAccumulator = 0;
  _quit = false;
  Time::s_time = 0;
  Time::s_unscaledTime = 0;
  Time::s_frameCount = 0;
  Time::s_timeScale = 1;
  Time::s_deltaTime = 0;
  Time::s_unscaledDeltaTime = 0;
}

}  // namespace umb
