// What the level map opens: the shop of skins, the settings behind the gear, the gift.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/BlockSkins.h"
#include "game/Progress.h"
#include "platform/core/Vibration.h"
#include "ui/EffectsController.h"
#include "ui/GiftOpening.h"
#include "ui/SettingsPanel.h"
#include "ui/ShopPanel.h"
#include "UiScene.h"

namespace cmtest {
namespace {

namespace fs = std::filesystem;

// Tests the shop, the settings and the gift against a real save file, so that what a tap changes
// in memory can be compared with what reached the disk. Each test gets a temporary folder and
// points Progress::file into it. Progress and Vars are shared by the whole program, so TearDown
// resets the progress for the next test. The shop's wear callback is replaced by a recorder, which
// lets a test see which skins were put on.
class MenuPanels : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    // mkdtemp writes the folder's final name over the six X characters, so this has to be a
    // writable array and not a pointer to a literal.
    char tmpl[] = "/tmp/carvemoor-menu-XXXXXX";
    dir = mkdtemp(tmpl);
    Progress::file = (dir / Progress::kFileName).string();
    shop = menu.shop;
    settings = menu.settings;
    gift = ui->gift.get();
    ASSERT_TRUE(shop && settings && gift);
    shop->wear = [this](const std::string& name) { worn.push_back(name); };
  }
  void TearDown() override {
    Progress::ResetToDefaults();
    fs::remove_all(dir);
    UiScene::TearDown();
  }
  // Returns the whole file as text, or an empty string when nothing has been saved yet, in which
  // case a search for a key simply fails.
  std::string Saved() const {
    std::ifstream in(Progress::file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Gives -1 for a name the shop doesn't have. The tests use the result as an index directly, so
  // they pass only names taken from the skin list.
  int IndexOf(const std::string& name) const {
    for (size_t i = 0; i < shop->items.size(); ++i)
      if (shop->items[i].name == name) return static_cast<int>(i);
    return -1;
  }

  fs::path dir;
  ShopPanel* shop = nullptr;
  SettingsPanel* settings = nullptr;
  GiftOpening* gift = nullptr;
  std::vector<std::string> worn;
};

TEST(Skins, AtLeastEightWithRisingPricesEachShowingItsPattern) {
  const std::vector<BlockSkin>& skins = BlockSkins::All();
  ASSERT_GE(skins.size(), 8u);
  EXPECT_EQ(skins.front().name, Progress::kDefaultSkin);
  EXPECT_EQ(skins.front().price, 0);
  for (size_t i = 1; i < skins.size(); ++i) {
    SCOPED_TRACE(skins[i].name);
    EXPECT_GT(skins[i].price, skins[i - 1].price);
    // Skins are looked up and saved by name, so two with the same name could not be told apart.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(skins[i].name, skins[j].name);
    if (skins[i].pattern == BlockSkin::Plain) continue;
    // The pattern shows on the face the camera sees: both colours appear on it.
    float least = 1, most = 0, line = 0;
    for (int y = 0; y < 32; ++y)
      for (int z = 0; z < 32; ++z) {
        // Samples the face at x = 0.5 on a 32 by 32 grid. Dividing by 31 makes the points run from
        // -0.5 to 0.5 exactly, so both edges are included.
        const float share = BlockSkins::Share(skins[i], {0.5f, y / 31.0f - 0.5f, z / 31.0f - 0.5f}, line);
        least = std::min(least, share);
        most = std::max(most, share);
      }
    // A share near 0 somewhere and near 1 elsewhere means that each colour shows almost pure, not
    // just a blend.
    EXPECT_LT(least, 0.1f);
    EXPECT_GT(most, 0.9f);
  }
  EXPECT_EQ(&BlockSkins::Named("no such skin"), &skins.front());  // a skin the game no longer sells
}

TEST_F(MenuPanels, BuyingNeedsTheDiamondsIsSavedAtOnceAndWearsTheSkin) {
  const std::vector<BlockSkin>& skins = BlockSkins::All();
  ASSERT_EQ(shop->items.size(), skins.size());
  const BlockSkin& cheap = skins[1];
  const BlockSkin& dear = skins.back();
  // The rows run in order and build on each other: the second buys the cheap skin, which is why
  // the fourth finds it owned and takes no diamonds.
  struct Case {
    std::string what;
    int diamonds;
    std::string skin;
    bool worn;
    int diamondsAfter;
    std::string message;
  } cases[] = {
      {"one short", cheap.price - 1, cheap.name, false, cheap.price - 1, "NEED 1 MORE DIAMONDS"},
      {"exactly its price", cheap.price, cheap.name, true, 0, "BOUGHT!"},
      {"owned: worn again for nothing", 5, Progress::kDefaultSkin, true, 5, "WORN"},
      {"owned, bought before", 5, cheap.name, true, 5, "WORN"},
      {"far too dear", 10, dear.name, false, 10, "NEED " + std::to_string(dear.price - 10) + " MORE DIAMONDS"},
  };
  shop->Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vars::diamonds = c.diamonds;
    // A refused tap must leave the old choice in place, so it is noted before each one.
    const std::string before = Progress::chosenSkin;
    worn.clear();
    // Tap returns true whenever the skin ends up worn, whether it was bought just now or owned
    // before.
    EXPECT_EQ(shop->Tap(IndexOf(c.skin)), c.worn);
    EXPECT_EQ(Vars::diamonds, c.diamondsAfter);
    EXPECT_EQ(shop->message->text, c.message);
    EXPECT_EQ(Progress::chosenSkin, c.worn ? c.skin : before);
    EXPECT_EQ(worn, c.worn ? std::vector<std::string>{c.skin} : std::vector<std::string>{});
    if (c.worn) {
      // On disk at once, as it is now.
      EXPECT_NE(Saved().find("\"chosen\": \"" + c.skin + "\""), std::string::npos) << Saved();
      EXPECT_NE(Saved().find("\"diamonds\": " + std::to_string(c.diamondsAfter)), std::string::npos) << Saved();
      EXPECT_EQ(shop->items[IndexOf(c.skin)].state->text, "WORN");
      EXPECT_TRUE(shop->items[IndexOf(c.skin)].frame->enabled());
    }
  }
  // The last skin put on was the cheap one, and the refused tap after it changed nothing. The
  // default skin is therefore owned but no longer framed.
  EXPECT_EQ(shop->items[IndexOf(Progress::kDefaultSkin)].state->text, "OWNED");
  EXPECT_FALSE(shop->items[IndexOf(Progress::kDefaultSkin)].frame->enabled());
  EXPECT_EQ(shop->items[IndexOf(dear.name)].state->text, std::to_string(dear.price));
  EXPECT_FALSE(Progress::Owns(dear.name));
}

TEST_F(MenuPanels, SoundAndVibrationSwitchOffAndStaySwitchedOff) {
  settings->Open();
  EXPECT_EQ(settings->soundLabel->text, "SOUND: ON");
  settings->ToggleSound();
  settings->ToggleVibration();
  EXPECT_EQ(settings->soundLabel->text, "SOUND: OFF");
  EXPECT_EQ(settings->vibrationLabel->text, "VIBRATION: OFF");
  EXPECT_NE(Saved().find("\"sound\": false"), std::string::npos) << Saved();
  EXPECT_NE(Saved().find("\"vibration\": false"), std::string::npos) << Saved();

  // Off: a gate's sound does not reach the audio source, a perfect pass and a crash do not buzz.
  EffectsController* effects = SceneObject::Create("Effects")->AddBehaviour<EffectsController>();
  // The counters keep running through the test, so the checks compare with these starting values
  // and not with zero.
  const int played = source->playCount();
  const int buzzes = Vibration::pulses;
  sound->PlaySound(SoundController::sgate);
  effects->GatePassed(300);
  effects->WallTouched(nullptr);
  EXPECT_EQ(source->playCount(), played);
  EXPECT_EQ(Vibration::pulses, buzzes);
  // On again: both come back.
  settings->ToggleSound();
  settings->ToggleVibration();
  sound->PlaySound(SoundController::sgate);
  effects->GatePassed(300);
  effects->GatePassed(250);  // not perfect: no buzz
  effects->WallTouched(nullptr);
  EXPECT_EQ(source->playCount(), played + 1);
  // One buzz comes from the perfect pass and one from the wall touch. The pass at 250 adds none.
  EXPECT_EQ(Vibration::pulses, buzzes + 2);
}

TEST_F(MenuPanels, ResetAsksFirstThenStartsOver) {
  Vars::diamonds = 900;
  Vars::currentLevel = 6;
  Progress::ownedSkins.push_back("wood");
  Progress::chosenSkin = "wood";
  int resets = 0;
  settings->afterReset = [&] { ++resets; };
  settings->Open();
  settings->AskReset();
  EXPECT_TRUE(settings->confirm->isShown());
  settings->CancelReset();  // "no": nothing lost
  EXPECT_FALSE(settings->confirm->isShown());
  EXPECT_EQ(Vars::diamonds, 900);
  EXPECT_EQ(resets, 0);
  // The test changed the progress only in memory, so a file here would mean that asking or
  // cancelling had saved something.
  EXPECT_FALSE(fs::exists(Progress::file));
  settings->AskReset();
  settings->ConfirmReset();
  // Stays at one although AskReset was called twice, so only the confirmation runs the callback.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Vars::diamonds, 0);
  EXPECT_EQ(Vars::currentLevel.get(), 0);
  EXPECT_EQ(Progress::chosenSkin, Progress::kDefaultSkin);
  EXPECT_FALSE(settings->panel->isShown());
  // The cleared progress is written at once, so the old diamonds can't come back from the file at
  // the next start.
  EXPECT_NE(Saved().find("\"diamonds\": 0"), std::string::npos) << Saved();
}

// The gift waits after the fourth level left, opens on the map (not under the result screen),
// and its diamonds count in on the counter as they land.
TEST_F(MenuPanels, TheGiftOpensOnTheMapAndItsDiamondsFlyToTheCounter) {
  Vars::diamonds = 50;
  // Stops one level short of the gift, so the first look at the map must not pay anything.
  for (int i = 0; i < Progress::kLevelsPerGift - 1; ++i) Progress::LevelLeft();
  ui->ShowLevel();
  EXPECT_EQ(Vars::diamonds, 50);  // not yet
  Progress::LevelLeft();
  // The gift is due now, but the result screen covers the map. This look must leave it waiting
  // without using it up.
  fsl->PanelFinal->SetShown(true);
  ui->ShowLevel();
  EXPECT_EQ(Vars::diamonds, 50) << "opened under the result screen";
  fsl->PanelFinal->SetShown(false);
  ui->ShowLevel();
  const int total = 50 + Progress::kGiftDiamonds;
  // The full amount is credited and saved the moment the gift opens. Only the counter on screen
  // lags behind, so cutting the animation short loses no diamonds.
  EXPECT_EQ(Vars::diamonds, total);
  EXPECT_NE(Saved().find("\"diamonds\": " + std::to_string(total)), std::string::npos) << Saved();
  EXPECT_TRUE(gift->banner->isShown());
  // The counter shows the old total, then climbs as the diamonds land, and ends on the new one.
  engine.Frame(kDt);
  EXPECT_EQ(ui->txtDiamonds->text, "50");
  std::vector<int> shown;
  // 120 frames are two seconds at 60 a second, within which the flight must finish and the banner
  // close.
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kDt);
    const int now = std::stoi(ui->txtDiamonds->text);
    // Keeps a value only when it changes, so the list holds the steps of the count and not one
    // entry per frame.
    if (shown.empty() || shown.back() != now) shown.push_back(now);
  }
  // Three different values mean at least one step between the first and the last, which a single
  // jump would not give.
  EXPECT_GE(shown.size(), 3u) << "the count jumped instead of counting in";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), total);
  EXPECT_FALSE(gift->banner->isShown());
  ui->ShowLevel();  // a second look: it has been opened
  EXPECT_EQ(Vars::diamonds, total);
}

}  // namespace
}  // namespace cmtest
