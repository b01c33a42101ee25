// soak: many levels in one headless process, the autopilot playing with random swipes mixed in
// and gates left uncarved (so walls are hit and levels restarted), skipping some failed levels with the skip video and
// doubling some rewards. Fails on any error line; under ASan/LSan also on any leak at exit.
// Prints the resident memory after level 100 and after the last.
//
//   soak [LEVELS] [SEED]      (default 1000 levels, seed 1)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "services/AdManager.h"

using namespace cm;

namespace {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// A skip-level button that can be clicked now (the side one or the collision panel's).
Button* SkipButton() {
  for (auto& o : Engine::current().scene().objects()) {
    if (!o->alive() || !o->isShownInTree()) continue;
    auto* ad = o->GetBehaviour<AdManager>();
    if (ad && ad->videoName == AdManager::VideoName::skipVideo && ad->myButton && ad->myButton->interactable &&
        ad->myButton->sceneObject()->isShownInTree())
      return ad->myButton.get();
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = argc > 1 ? std::atoi(argv[1]) : 1000;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 1;
  Log::SetEcho(false);
  int errors = 0, refusals = 0;
  Log::AddListener([&](const LogLine& l) {
    if (l.level != LogLevel::Error) return;
    // The cutter's own refusals of a plane at the limit of float precision: the block stays as
    // it was and the autopilot swipes again.
    if (l.text == "Intersect outside of line" || l.text == "Line-Plane intersect in wrong direction") {
      ++refusals;
      return;
    }
    if (++errors <= 10) std::fprintf(stderr, "soak: error line: %s\n", l.text.c_str());
  });
  Random::InitState(seed);

  long rss100 = 0, rssEnd = 0;
  int collisions = 0, restarts = 0, skips = 0, doubled = 0, completed = 0, cuts = 0, wild = 0;
  {
    Engine engine;
    GameApp app(engine);
    Autopilot::Options o;
    o.wildSwipeChance = 0.04f;
    o.uncarvedGateChance = 0.03f;
    o.doubleChance = std::getenv("SOAK_NO_DOUBLE") ? 0.0f : 0.3f;
    o.seed = seed;
    Autopilot pilot(engine, app.scene(), o);
    pilot.Step();
    std::mt19937 rng(seed);
    for (int played = 1; played <= levels; ++played) {
      Autopilot::LevelResult r = pilot.PlayLevel();
      // Every attempt that hit a wall was restarted with the restart button.
      int hits = r.completed ? r.attempts - 1 : (r.collided ? r.attempts : 0);
      collisions += hits;
      restarts += hits;
      completed += r.completed;
      doubled += r.doubled;
      cuts += r.cuts;
      wild += r.wildSwipes;
      for (const std::string& f : r.failures)
        if (f.find("touched the wall") == std::string::npos) std::fprintf(stdout, "soak: level %d: %s\n", r.level, f.c_str());
      if (!r.completed) {
        // Half the failed levels are skipped with the video; the rest are played again.
        Button* skip = nullptr;
        pilot.WaitFor([&] { return (skip = SkipButton()) != nullptr; }, 2);
        if (skip && rng() % 2 == 0) {
          int before = Vars::currentLevel;
          pilot.Tap(skip->rectTransform()->screenRect().center());
          if (pilot.WaitFor([&] { return Vars::currentLevel != before; }, 4)) ++skips;
        }
      }
      if (played == 100) rss100 = ResidentKb();
      if (played % 100 == 0)
        std::fprintf(stdout, "soak: %d levels, %d completed, %d collisions, %d restarts, %d skips, %d doubled, %ld kB\n",
                     played, completed, collisions, restarts, skips, doubled, ResidentKb());
    }
    rssEnd = ResidentKb();
  }
  std::fprintf(stdout,
               "soak: levels %d, completed %d, cuts %d, random swipes %d, collisions %d, restarts %d, skips %d, "
               "doubled rewards %d, refused cuts %d, error lines %d\n",
               levels, completed, cuts, wild, collisions, restarts, skips, doubled, refusals, errors);
  if (rss100 > 0)
    std::fprintf(stdout, "soak: resident memory after level 100: %ld kB, after level %d: %ld kB (%+.1f%%)\n", rss100,
                 levels, rssEnd, 100.0 * (rssEnd - rss100) / rss100);
  if (errors > 0) return 1;
#ifndef __SANITIZE_ADDRESS__
  // Without the sanitizers' own bookkeeping, memory must stay flat from level 100 on.
  if (rss100 > 0 && rssEnd > rss100 * 1.02) {
    std::fprintf(stderr, "soak: resident memory grew more than 2%% after level 100\n");
    return 1;
  }
#endif
  if (collisions == 0 || restarts == 0) {
    std::fprintf(stderr, "soak: no collision or restart happened; the mix did not reach them\n");
    return 1;
  }
  return 0;
}
