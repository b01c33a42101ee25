// ShopPanel: the shop, where diamonds buy block skins. Each item is a skin with its price;
// tapping one the player owns puts it on the block, tapping one the diamonds pay for buys it
// (saved at once) and puts it on, and tapping one they do not pay for says how many are missing.
// What a skin looks like is the content's business: `wear` puts the skin of a name on the block.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Image;
class Text;

class ShopPanel : public BehaviourT<ShopPanel> {
 public:
  struct Item {
    std::string name;
    int price = 0;
    Ref<Text> state;   ///< the price, OWNED or WORN
    Ref<Image> frame;  ///< highlighted round the skin worn
  };
  std::vector<Item> items;
  Ref<SceneObject> panel;
  Ref<Text> message;  ///< what the last tap did
  Ref<Text> total;    ///< the player's diamonds
  /// Puts the skin of this name on the block and its cut face.
  std::function<void(const std::string&)> wear;

  void Open();
  void Close();
  /// The tap on item `index`. Returns whether the skin is now worn.
  bool Tap(int index);
  /// Writes every item's state and the frame round the skin worn.
  void Refresh();
};

}  // namespace cm
