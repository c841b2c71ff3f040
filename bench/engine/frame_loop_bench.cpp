/*
 * Times engine steps over a world of components whose Update does almost nothing, so the result is
 * mostly the loop's own cost of reaching them.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class Idle : public Component {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameLoopIdleComponents(benchmark::State& state) {
  Engine::Instance().ResetWorld();
  const int count = static_cast<int>(state.range(0));
  // Each pass adds ten components, one on a parent and nine on its children: 10,000 gives 1,000
  // parents.
  for (int i = 0; i < count / 10; ++i) {
    GameObject* parent = GameObject::Create("parent");
    for (int j = 0; j < 9; ++j) GameObject::Create("child", parent->transform())->AddComponent<Idle>();
    parent->AddComponent<Idle>();
  }
  // An untimed first step.
  Engine::Instance().Step(1.0f / 60.0f);
  for (auto _ : state) Engine::Instance().Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  Engine::Instance().ResetWorld();
}
BENCHMARK(BM_FrameLoopIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace umb

BENCHMARK_MAIN();
