// The shop and the settings in a real window: a skin bought with diamonds is what the block wears
// on the screen, in this level and the next; the gear opens the settings. With CARVEMOOR_SHOTS=DIR
// the shop and the settings are saved as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Autopilot.h"
#include "content/BlockSkins.h"
#include "game/GameController.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/core/Storage.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "tests/e2e/WindowGame.h"
#include "ui/SettingsPanel.h"
#include "ui/ShopPanel.h"
#include "ui/UIController.h"

namespace cm::test {
namespace {

class ShopWindow : public WindowGame {
 protected:
  bool Up(const SceneObject* o) const { return o && o->isShownInTree(); }
  bool AtMenu() {
    UIController* ui = UIController::uic;
    return FramesUntil([&] { return Up(game_->scene().startButton->sceneObject()) && !Up(ui->panelLoading.get()); }, 300);
  }
  void TapOn(const SceneObject* o) { Tap(LayoutRect::Of(const_cast<SceneObject*>(o))->screenRect().center()); }
  // The colour on the screen at the middle of the riding block (its face toward the camera).
  Color BlockColour() {
    SceneObject* block = GameController::gc->mainObj.get();
    EXPECT_NE(block, nullptr);
    if (!block) return Color::clear();
    const Vector3 p = game_->scene().mainCamera->WorldToScreen(block->transform()->position());
    auto screen = renderer_.ReadScreen();
    return screen->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
      Storage::WriteAllBytes(std::string(dir) + "/" + name + ".png", ImageConversion::EncodeToPNG(*renderer_.ReadScreen()));
  }
};

TEST_F(ShopWindow, ASkinBoughtWithDiamondsIsWhatTheBlockWears) {
  ASSERT_TRUE(AtMenu());
  Frames(20);
  const Color classic = BlockColour();
  // The block of the art direction: warm orange, more red than green, little blue.
  EXPECT_GT(classic.r, classic.g) << classic.r << " " << classic.g << " " << classic.b;
  EXPECT_GT(classic.g, classic.b);

  const MenuPanels::Handles& menu = game_->scene().menu;
  const BlockSkin& mint = BlockSkins::Named("mint");
  ASSERT_EQ(mint.name, "mint");
  Vars::diamonds = mint.price + 100;
  TapOn(UIController::uic->btnSideShop.get());
  Frames(10);
  ASSERT_TRUE(Up(menu.shop->panel.get())) << "the shop did not open";
  Shot("shop-window-open");
  size_t item = 0;
  while (item < BlockSkins::All().size() && BlockSkins::All()[item].name != mint.name) ++item;
  ASSERT_LT(item, menu.shopItems.size());
  TapOn(menu.shopItems[item]->sceneObject());
  Frames(5);
  EXPECT_EQ(Vars::diamonds, 100);
  EXPECT_EQ(Progress::chosenSkin, mint.name);
  Shot("shop-window-bought");
  TapOn(menu.shopClose->sceneObject());
  Frames(10);
  ASSERT_FALSE(Up(menu.shop->panel.get())) << "OK did not close the shop";

  // Mint green with white checks: green now leads, where the orange block had red.
  const Color worn = BlockColour();
  EXPECT_GT(worn.g, worn.r) << worn.r << " " << worn.g << " " << worn.b;
  EXPECT_GT(Distance(worn, classic), 0.3f);

  // The next level's block wears it too.
  Autopilot pilot(*engine_, game_->scene());
  const Autopilot::LevelResult played = pilot.PlayLevel();
  ASSERT_TRUE(played.completed) << (played.failures.empty() ? "" : played.failures.front());
  ASSERT_TRUE(AtMenu());
  ASSERT_EQ(Vars::currentLevel.get(), 1);
  Frames(20);
  const Color next = BlockColour();
  EXPECT_GT(next.g, next.r) << next.r << " " << next.g << " " << next.b;
}

TEST_F(ShopWindow, TheGearOpensTheSettingsAndTheEditorIsOneTapAway) {
  ASSERT_TRUE(AtMenu());
  Frames(20);
  const MenuPanels::Handles& menu = game_->scene().menu;
  ASSERT_TRUE(Up(menu.gear->sceneObject())) << "no gear on the level map";
  TapOn(menu.gear->sceneObject());
  Frames(10);
  ASSERT_TRUE(Up(menu.settings->panel.get())) << "the gear did not open the settings";
  Shot("settings-window");
  const EditorScene::Handles& editor = game_->editor();
  TapOn(editor.editButton->sceneObject());
  Frames(10);
  EXPECT_TRUE(Up(editor.closeButton->sceneObject())) << "LEVEL EDITOR did not open the editor";
  EXPECT_FALSE(Up(menu.settings->panel.get()));
}

}  // namespace
}  // namespace cm::test
