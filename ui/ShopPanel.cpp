/*
 * Sells skins and puts them on. Tap checks ownership and price, updates the diamonds and Progress,
 * saves, calls wear, and lets Refresh rewrite the labels from that state.
 */
#include "ui/ShopPanel.h"

#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace cm {

void ShopPanel::Open() {
  if (message) message->text = "TAP A SKIN TO BUY OR WEAR IT";
  Refresh();
  if (panel) panel->SetShown(true);
}

void ShopPanel::Close() {
  if (panel) panel->SetShown(false);
}

bool ShopPanel::Tap(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  const Item& item = items[index];
  if (!Progress::Owns(item.name)) {
    // With 30 diamonds and a price of 50 the message asks for 20 more and nothing is spent;
    // exactly 50 is enough.
    if (Vars::diamonds < item.price) {
      if (message) message->text = "NEED " + std::to_string(item.price - Vars::diamonds) + " MORE DIAMONDS";
      return false;
    }
    Vars::diamonds -= item.price;
    Progress::ownedSkins.push_back(item.name);
    Log::Info("shop: bought " + item.name + " for " + std::to_string(item.price) + " diamonds");
    if (message) message->text = "BOUGHT!";
  } else if (message) {
    message->text = "WORN";
  }
  // Bought and already owned skins meet here, so a purchase is worn at once and one save follows
  // both changes.
  Progress::chosenSkin = item.name;
  Progress::Save();
  if (wear) wear(item.name);
  Refresh();
  return true;
}

void ShopPanel::Refresh() {
  if (total) total->text = std::to_string(Vars::diamonds);
  for (const Item& item : items) {
    const bool worn = Progress::chosenSkin == item.name;
    // WORN is tested first, as an owned skin being worn would otherwise read OWNED.
    if (item.state) item.state->text = worn ? "WORN" : Progress::Owns(item.name) ? "OWNED" : std::to_string(item.price);
    if (item.frame) item.frame->setEnabled(worn);
  }
}

}  // namespace cm
