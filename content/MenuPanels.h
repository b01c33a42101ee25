// MenuPanels: what the level map opens, built in code: the gear and its settings panel (sound,
// vibration, reset progress with its question, and the place of the level editor's button), the
// shop of block skins (BlockSkins) with the player's diamonds, and the gift's banner with the
// diamonds that fly from it to the counter.
#pragma once

#include <vector>

#include "content/UiKit.h"

namespace cm {

class GiftOpening;
class SettingsPanel;
class ShopPanel;
class UIController;

class MenuPanels {
 public:
  struct Handles {
    Button* gear = nullptr;         ///< on the level map, top left
    SettingsPanel* settings = nullptr;
    LayoutRect* editorSlot = nullptr;  ///< in the settings card: where the editor's button goes
    ShopPanel* shop = nullptr;
    std::vector<Button*> shopItems;  ///< one per skin, in BlockSkins::All() order
    Button* shopClose = nullptr;
    GiftOpening* gift = nullptr;
  };

  /// Builds the panels under `root`; the gear goes on the level map's `startArea` (so it shows
  /// exactly while a level waits), the shop opens from `shopButton`, and the gift's diamonds
  /// land on `counterIcon`.
  static Handles Build(const UiKit& u, LayoutRect* root, LayoutRect* startArea, Button* shopButton,
                       LayoutRect* counterIcon);
};

}  // namespace cm
