// Engine frame cost: 1,000 objects with one behaviour each, against a plain loop of 1,000 virtual
// calls measured in the same run; and the copy of a 20-object template with references.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

using namespace cm;

// The yardstick's classes have external linkage and an out-of-line FrameTick, so the compiler cannot
// see the whole hierarchy and turn the loop's virtual calls into inlined arithmetic.
struct BenchBase {
  virtual ~BenchBase() = default;
  virtual void FrameTick() = 0;
};
struct BenchImpl : BenchBase {
  float angle = 0;
  [[gnu::noinline]] void FrameTick() override;
};
void BenchImpl::FrameTick() { angle += 1.0f; }

namespace {
struct Spin : BehaviourT<Spin> {
  float angle = 0;
  void FrameTick() override { angle += 1.0f; }
};

struct Linked : BehaviourT<Linked> {
  Ref<SceneObject> next;
  Ref<Transform> root;
  float value = 0;
};


void BM_EngineFrame1000Behaviours(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) SceneObject::Create("o")->AddBehaviour<Spin>();
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_EngineFrame1000Behaviours);

void BM_EngineFrameEmpty(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_EngineFrameEmpty);

void BM_PlainVirtualCalls1000(benchmark::State& state) {
  std::vector<std::unique_ptr<BenchBase>> v;
  for (int i = 0; i < 1000; ++i) v.push_back(std::make_unique<BenchImpl>());
  for (auto _ : state) {
    for (auto& b : v) b->FrameTick();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualCalls1000);

void BM_CopyTemplate20Objects(benchmark::State& state) {
  Engine engine;
  SceneObject* root = engine.templates().Create("gate");
  SceneObject* prev = root;
  for (int i = 1; i < 20; ++i) {
    SceneObject* o = engine.templates().Create("part", (i % 3 ? prev : root)->transform());
    Linked* l = o->AddBehaviour<Linked>();
    l->next = prev;
    l->root = root->transform();
    prev = o;
  }
  SceneObject* holder = SceneObject::Create("holder");
  for (auto _ : state) {
    SceneObject* c = SceneObject::CopyTemplate(root, holder->transform());
    benchmark::DoNotOptimize(c);
    SceneObject::Destroy(c);
    engine.Frame(1.0f / 60);
  }
}
BENCHMARK(BM_CopyTemplate20Objects);
}  // namespace
