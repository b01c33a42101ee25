// Progress that lasts: the game binary continues where its last run stopped, --fresh starts over
// without touching the file, a bad file is set aside; and in the running game a skipped level
// is kept and shown apart on the level map.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/BlockSkins.h"
#include "game/GameController.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Image.h"
#include "swipe/CutPieces.h"
#include "tests/support/TempDir.h"
#include "ui/ShopPanel.h"
#include "ui/UIController.h"
#include "ui/UIlevelPrefab.h"

namespace cm {
namespace {

namespace fs = std::filesystem;

using cm::test::TempDir;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs the game headless with `args`; its exit status, its log in `log`.
int Game(const std::string& args, const fs::path& log) {
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " CARVEMOOR_BINARY " --headless " + args + " > " + log.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json Report(const fs::path& p) {
  nlohmann::json r = nlohmann::json::parse(Read(p), nullptr, false);
  return r.is_discarded() ? nlohmann::json::object() : r;
}

TEST(Progress, ASecondAutoplayRunPlaysTheNextLevelWithTheDiamondsItCarries) {
  TempDir d;
  const fs::path data = d.path / "data", log = d.path / "log.txt";
  const std::string common = "--autoplay --levels 1 --data-dir " + data.string() + " --report ";

  ASSERT_EQ(Game(common + (d.path / "first.json").string(), log), 0) << Read(log);
  const nlohmann::json first = Report(d.path / "first.json");
  ASSERT_EQ(first["levels"].size(), 1u) << first;
  EXPECT_EQ(first["levels"][0]["level"], 0);
  EXPECT_EQ(first["diamonds_at_start"], 0);
  const int won = first["diamonds"];
  EXPECT_GT(won, 0);

  ASSERT_EQ(Game(common + (d.path / "second.json").string(), log), 0) << Read(log);
  const nlohmann::json second = Report(d.path / "second.json");
  ASSERT_EQ(second["levels"].size(), 1u) << second;
  EXPECT_EQ(second["levels"][0]["level"], 1);
  EXPECT_EQ(second["diamonds_at_start"], won);
  EXPECT_EQ(second["diamonds"], won + second["levels"][0]["bonus_diamonds"].get<int>());
  EXPECT_NE(Read(log).find("progress: level 2, " + std::to_string(won) + " diamonds, from "), std::string::npos)
      << Read(log);

  // --fresh starts over and leaves the file as it was, to the byte and the second.
  const fs::path file = data / Progress::kFileName;
  const std::string kept = Read(file);
  const auto written = fs::last_write_time(file);
  ASSERT_EQ(Game("--fresh " + common + (d.path / "fresh.json").string(), log), 0) << Read(log);
  const nlohmann::json fresh = Report(d.path / "fresh.json");
  ASSERT_EQ(fresh["levels"].size(), 1u) << fresh;
  EXPECT_EQ(fresh["levels"][0]["level"], 0);
  EXPECT_EQ(fresh["diamonds_at_start"], 0);
  EXPECT_EQ(Read(file), kept);
  EXPECT_EQ(fs::last_write_time(file), written);
}

TEST(Progress, AFileThatCannotBeReadIsKeptAsideAndTheGameStartsFresh) {
  TempDir d;
  const fs::path data = d.path / "data", log = d.path / "log.txt";
  fs::create_directories(data);
  const fs::path file = data / Progress::kFileName;
  std::ofstream(file) << "{\"version\": 1, \"level\": \"seven\"}";
  ASSERT_EQ(Game("--frames 30 --data-dir " + data.string(), log), 0) << Read(log);
  EXPECT_NE(Read(log).find("progress file " + file.string() + ": \"level\" is not a count: \"seven\""), std::string::npos) << Read(log);
  EXPECT_EQ(Read(file.string() + ".bad"), "{\"version\": 1, \"level\": \"seven\"}");
  EXPECT_FALSE(fs::exists(file));  // nothing has changed yet that a save would keep
}

// In the running game: a level skipped for a video is kept as skipped, the game saves the level
// it moved on to, and the map shows the skipped level apart from finished ones.
TEST(Progress, ASkippedLevelIsKeptAndShownApartOnTheMap) {
  TempDir d;
  const std::string file = (d.path / Progress::kFileName).string();
  Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
  {
    Engine engine;
    GameApp app(engine, file);
    Autopilot pilot(engine, app.scene());
    pilot.Step();
    ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 10));
    GameController::RewardVideoEnd(Vars::videoSkipLevel);
    ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady() && Vars::currentLevel == 1; }, 10));
    pilot.WaitFor([] { return false; }, 0.5f);
    const auto& map = UIController::uic->levelList;
    ASSERT_EQ(map.size(), 5u);
    EXPECT_EQ(map[0]->img->sprite, map[0]->skipped);
    EXPECT_EQ(map[1]->img->sprite, map[1]->blue);
  }
  const nlohmann::json saved = nlohmann::json::parse(Read(file));
  EXPECT_EQ(saved["level"], 1);
  EXPECT_EQ(saved["best"]["0"], "skipped");
  Log::SetEcho(true);
}

// A skin bought in the shop is on the block as every level builds it, and on the cut face of
// every cut.
TEST(Progress, TheWornSkinIsOnTheBlockAndItsCutFacesInEveryLevel) {
  Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
  Engine engine;
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  pilot.Step();
  ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 10));
  const BlockSkin& wood = BlockSkins::Named("wood");
  ASSERT_EQ(wood.name, "wood");
  ShopPanel* shop = app.scene().menu.shop;
  Vars::diamonds = wood.price;
  size_t item = 0;
  while (item < shop->items.size() && shop->items[item].name != wood.name) ++item;
  ASSERT_TRUE(shop->Tap(static_cast<int>(item)));

  // Every frame: the colours of the riding block and of the cut faces on it.
  struct Sampler : EngineSystem {
    std::vector<Color> blocks, faces;
    void Render() override {
      GameController* gc = GameController::gc;
      if (!gc || !gc->mainObj) return;
      if (auto* r = gc->mainObj->GetBehaviour<MeshDrawer>(); r && r->sharedMaterial) blocks.push_back(r->sharedMaterial->color());
      for (Transform* c : gc->mainObj->transform()->children())
        if (c->sceneObject()->name == CutPieces::kCutFaceName)
          if (auto* r = c->sceneObject()->GetBehaviour<MeshDrawer>(); r && r->sharedMaterial)
            faces.push_back(r->sharedMaterial->color());
    }
  } sampler;
  engine.AddSystem(&sampler);
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    sampler.blocks.clear();
    sampler.faces.clear();
    const Autopilot::LevelResult r = pilot.PlayLevel();
    ASSERT_TRUE(r.completed);
    ASSERT_GE(r.cuts, 1);
    ASSERT_FALSE(sampler.blocks.empty());
    ASSERT_FALSE(sampler.faces.empty()) << "no cut face seen";
    for (const Color& c : sampler.blocks) ASSERT_EQ(c, wood.outside);
    for (const Color& c : sampler.faces) ASSERT_EQ(c, wood.inside);
  }
  engine.RemoveSystem(&sampler);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace cm
