// Level build with a large table: the path order of many points through the grid against the
// scan of every point it replaces, and the real game from launch to a clickable start button
// with a 1 MB level table (a line of 100,000 straight cells, then 70,000 short lines).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "motion/MainObjMovement.h"
#include "motion/NearestPointIndex.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using namespace cm;

namespace {

// Two path points per straight cell of an 11-wide grid, as the level build lays them.
std::vector<Vector3> GridPoints(int cells) {
  std::vector<Vector3> p;
  for (int i = 0; i < cells; ++i) {
    float x = 15.0f * (i % 11) - 75, z = 300.0f - 15.0f * (i / 11);
    p.push_back({x, 0, z + 3.75f});
    p.push_back({x, 0, z - 3.75f});
  }
  return p;
}

void BM_PathOrderGrid(benchmark::State& state) {
  std::vector<Vector3> p = GridPoints(static_cast<int>(state.range(0)));
  std::vector<bool> live(p.size(), true);
  for (auto _ : state) {
    NearestPointIndex index(p, live);
    Vector3 from{0, 0, 305};
    for (int i; (i = index.TakeClosest(from)) >= 0;) from = p[static_cast<size_t>(i)];
    benchmark::DoNotOptimize(from);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PathOrderGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PathOrderScan(benchmark::State& state) {
  std::vector<Vector3> p = GridPoints(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<Vector3> left = p;
    Vector3 from{0, 0, 305};
    while (!left.empty()) {
      size_t best = 0;
      float bestDistance = Vector3::Distance(left[0], from);
      for (size_t i = 1; i < left.size(); ++i)
        if (float d = Vector3::Distance(left[i], from); d < bestDistance) best = i, bestDistance = d;
      from = left[best];
      left.erase(left.begin() + static_cast<long>(best));
    }
    benchmark::DoNotOptimize(from);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PathOrderScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

std::string OneMegabyteTable() {
  std::string t;
  for (int i = 0; i < 99999; ++i) t += "V_,";
  t += "V_GateSquare";
  const char* shorts[] = {"V_,V_,V_GateSquare", "V_", "0,V_,TL_", "BR_,V_GateCircle"};
  for (int i = 0; t.size() < 1000000; ++i) t += std::string("\n") + shorts[i % 4];
  return t;
}

void BM_OneMegabyteTableToStartButton(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("carvemoor-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Editor");
  std::ofstream(dir / "Editor" / "LevelPath.txt", std::ios::binary) << OneMegabyteTable();
  const std::string oldRoot = Resources::root();
  Resources::SetRoot(dir.string());
  Log::SetEcho(false);
  for (auto _ : state) {
    Engine engine;
    GameApp app(engine);
    Autopilot pilot(engine, app.scene());
    int frames = 0;
    while (!pilot.LevelReady() && frames < 600) pilot.Step(), ++frames;
    if (!pilot.LevelReady()) state.SkipWithError("the start button never came");
    state.counters["path_points"] = static_cast<double>(MainObjMovement::mom->targetkids.size());
    state.counters["frames"] = frames;
  }
  Log::SetEcho(true);
  Resources::SetRoot(oldRoot);
  fs::remove_all(dir);
}
BENCHMARK(BM_OneMegabyteTableToStartButton)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
