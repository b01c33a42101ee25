/*
 * Builds the settings, the reset question, the shop and the gift banner, and wires their buttons
 * to the behaviours that run them. Each of the three builders lays out its objects through the
 * UiKit, adds one behaviour, hands it the objects and texts it works on, and stores the result in
 * a Handles shared by all three. Settings and Shop start from Modal, so their panels are hidden
 * until a listener opens them, while Gift hides only the pieces inside its holder. Nothing guards
 * against a second Build, which would make a second set of panels.
 */
#include "content/MenuPanels.h"

#include <string>

#include "content/BlockSkins.h"
#include "content/CodeSprites.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "ui/GiftOpening.h"
#include "ui/SettingsPanel.h"
#include "ui/ShopPanel.h"

namespace cm {

namespace {
using Style = UiKit::Style;
using Icon = CodeSprites::Icon;

constexpr Color kDim = Color(UiKit::kInk.r, UiKit::kInk.g, UiKit::kInk.b, 0.6f);
constexpr Color kWorn = Color::FromBytes(60, 200, 110);

// A full-screen dimmed panel that takes every press meant for what is below, with a white card.
LayoutRect* Modal(const UiKit& u, const std::string& name, const std::string& cardName, LayoutRect* root, Vector2 card,
                  LayoutRect*& body) {
  // Made on the first call and shared by every modal panel; the dimming comes from the tint passed
  // to Img, so the sprite itself stays plain white.
  static const auto white = CodeSprites::Make("white", Color::white());
  LayoutRect* panel = u.Box(name, root, {0, 0}, {1, 1});
  u.Img(panel, white, kDim, true);
  body = u.At(cardName, panel, {0.5f, 0.5f}, {0, 0}, card);
  u.Card(body);
  panel->sceneObject()->SetShown(false);
  return panel;
}

// Finds a button's text by name: for "btn_sound" it looks for a child called "btn_soundLabel". The
// kit has to keep that naming, or the result is null.
Text* LabelOf(Button* b) {
  Transform* t = b->transform()->Find(b->sceneObject()->name + "Label");
  return t ? t->sceneObject()->GetBehaviour<Text>() : nullptr;
}

// One SettingsPanel, placed on the settings panel, serves the gear, the settings card and the
// reset question, so every listener here is bound to the same object.
void Settings(const UiKit& u, LayoutRect* root, LayoutRect* startArea, MenuPanels::Handles& h) {
  LayoutRect* card = nullptr;
  LayoutRect* panel = Modal(u, "PanelSettings", "SettingsCard", root, {820, 1180}, card);
  SettingsPanel* s = panel->sceneObject()->AddBehaviour<SettingsPanel>();
  s->panel = panel->sceneObject();
  u.Bold(u.At("SettingsTitle", card, {0.5f, 1}, {0, -110}, {760, 140}), "SETTINGS", 96, UiKit::kInk);
  Button* sound = u.Kit(u.At("btn_sound", card, {0.5f, 0.5f}, {0, 300}, {640, 150}), Style::Neutral, "SOUND: ON");
  Button* vibration = u.Kit(u.At("btn_vibration", card, {0.5f, 0.5f}, {0, 120}, {640, 150}), Style::Neutral, "VIBRATION: ON");
  Button* reset = u.Kit(u.At("btn_reset", card, {0.5f, 0.5f}, {0, -60}, {640, 150}), Style::Secondary, "RESET PROGRESS");
  // The rows step down by 180 units (300, 120, -60, -240). This fourth place is left empty and
  // handed out through the handles for the caller to fill.
  h.editorSlot = u.At("EditorSlot", card, {0.5f, 0.5f}, {0, -240}, {640, 150});
  Button* close = u.Kit(u.At("btn_settings_close", card, {0.5f, 0}, {0, 130}, {420, 150}), Style::Primary, "OK");
  s->soundLabel = LabelOf(sound);
  s->vibrationLabel = LabelOf(vibration);
  sound->onClick.AddListener(s, &SettingsPanel::ToggleSound);
  vibration->onClick.AddListener(s, &SettingsPanel::ToggleVibration);
  reset->onClick.AddListener(s, &SettingsPanel::AskReset);
  close->onClick.AddListener(s, &SettingsPanel::Close);

  // The question before a reset: a panel of its own over the settings.
  LayoutRect* askCard = nullptr;
  LayoutRect* ask = Modal(u, "PanelResetConfirm", "ResetCard", root, {820, 900}, askCard);
  u.Bold(u.At("ResetTitle", askCard, {0.5f, 0.5f}, {0, 300}, {760, 140}), "START OVER?", 90, UiKit::kInk);
  u.Txt(u.At("ResetText", askCard, {0.5f, 0.5f}, {0, 120}, {740, 160}), "YOUR LEVELS, DIAMONDS\nAND SKINS WILL BE GONE", 46,
        UiKit::kInk);
  Button* yes = u.Kit(u.At("btn_reset_yes", askCard, {0.5f, 0.5f}, {0, -80}, {560, 150}), Style::Secondary, "YES, RESET");
  Button* no = u.Kit(u.At("btn_reset_no", askCard, {0.5f, 0.5f}, {0, -280}, {560, 150}), Style::Primary, "NO, KEEP");
  yes->onClick.AddListener(s, &SettingsPanel::ConfirmReset);
  no->onClick.AddListener(s, &SettingsPanel::CancelReset);
  // The question is a sibling of the settings panel, not a child, so the behaviour needs this
  // pointer to reach it, and each of the two is shown or hidden separately.
  s->confirm = ask->sceneObject();
  h.settings = s;

  // The gear, on the level map's top left (the diamonds are on the right).
  h.gear = u.Kit(u.At("btn_settings", startArea, {0, 1}, {110, -80}, {140, 140}), Style::Neutral, "",
                 CodeSprites::MakeIcon("settings", Icon::Settings, 128));
  h.gear->onClick.AddListener(s, &SettingsPanel::Open);
}

void Shop(const UiKit& u, LayoutRect* root, Button* shopButton, MenuPanels::Handles& h) {
  LayoutRect* card = nullptr;
  LayoutRect* panel = Modal(u, "PanelShop", "ShopCard", root, {980, 1600}, card);
  ShopPanel* shop = panel->sceneObject()->AddBehaviour<ShopPanel>();
  shop->panel = panel->sceneObject();
  u.Bold(u.At("ShopTitle", card, {0.5f, 1}, {0, -100}, {800, 130}), "SHOP", 100, UiKit::kInk);
  const auto diamond = CodeSprites::MakeIcon("diamond", Icon::Diamond, 128);
  u.Img(u.At("ShopTotalIcon", card, {0.5f, 1}, {-120, -215}, {80, 80}), diamond);
  shop->total = u.Bold(u.At("ShopTotal", card, {0.5f, 1}, {40, -215}, {300, 80}), "0", 60, UiKit::kInk);
  const auto ring = UiKit::Rounded({236, 236}, 44, false);
  const std::vector<BlockSkin>& skins = BlockSkins::All();
  for (size_t i = 0; i < skins.size(); ++i) {
    const BlockSkin& skin = skins[i];
    // Three columns 300 apart and rows 340 apart: skin 4 has column 1 and row 1, so x = 0 and y =
    // 330 - 340 = -10. The cast to int comes before the subtraction because an unsigned 0 - 1
    // would wrap round. Rows sit at 330, -10 and -350; a fourth, at -690, would run into the
    // message line, so more than nine skins need a new layout.
    const float x = (static_cast<int>(i % 3) - 1) * 300.0f, y = 330 - static_cast<int>(i / 3) * 340.0f;
    // The swatch is the button; the ring round it shows the skin worn.
    LayoutRect* frame = u.At("SkinFrame" + skin.name, card, {0.5f, 0.5f}, {x, y + 50}, {236, 236});
    Image* worn = u.Img(frame, ring, kWorn);
    // The swatch is 200 wide in a frame of 236, which leaves 18 units of ring on each side. It is
    // a child of the frame, so hiding the frame's object would take the button away too; the ring
    // has to be switched through its Image.
    LayoutRect* swatch = u.At("Skin" + skin.name, frame, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Button* b = u.Btn(swatch, BlockSkins::Swatch(skin, 128), Color::white(), "");
    const int index = static_cast<int>(i);
    // The index is captured by value, as the loop variable is gone by the time of a tap. It
    // matches the skin's place in shop->items and h.shopItems only because each pass adds exactly
    // one entry to both; skipping a skin here would shift them.
    b->onClick.AddListener(shop, [index](ShopPanel& s) { s.Tap(index); });
    u.Bold(u.At("SkinName" + skin.name, card, {0.5f, 0.5f}, {x, y - 100}, {290, 50}), skin.label, 36, UiKit::kInk);
    Text* state = u.Bold(u.At("SkinState" + skin.name, card, {0.5f, 0.5f}, {x, y - 150}, {290, 50}), "", 40,
                         Color::FromBytes(40, 150, 220));
    shop->items.push_back({skin.name, skin.price, state, worn});
    h.shopItems.push_back(b);
  }
  shop->message = u.Txt(u.At("ShopMessage", card, {0.5f, 0}, {0, 230}, {900, 70}), "", 42, UiKit::kInk);
  h.shopClose = u.Kit(u.At("ShopClose", card, {0.5f, 0}, {0, 110}, {420, 140}), Style::Primary, "OK");
  h.shopClose->onClick.AddListener(shop, &ShopPanel::Close);
  // Without a shop button the panel is still built and returned, and the caller has to open it
  // through h.shop.
  if (shopButton) shopButton->onClick.AddListener(shop, &ShopPanel::Open);
  h.shop = shop;
}

void Gift(const UiKit& u, LayoutRect* root, LayoutRect* counterIcon, MenuPanels::Handles& h) {
  // The holder runs the flight and stays active; its banner and diamonds come and go.
  LayoutRect* holder = u.Box("Gift", root, {0, 0}, {1, 1});
  GiftOpening* gift = holder->sceneObject()->AddBehaviour<GiftOpening>();
  LayoutRect* banner = u.At("GiftBanner", holder, {0.5f, 1}, {0, -530}, {620, 170});
  // The radius of 85 is half the banner's height of 170, which makes both ends full half circles;
  // change the two together.
  u.Img(banner, UiKit::Rounded({620, 170}, 85, false), Color(UiKit::kInk.r, UiKit::kInk.g, UiKit::kInk.b, 0.45f));
  LayoutRect* present = u.At("GiftPresent", banner, {0, 0.5f}, {100, 0}, {150, 150});
  u.Img(present, CodeSprites::MakeIcon("giftOpen", Icon::Gift, 128));
  gift->bannerText = u.Bold(u.Box("GiftText", banner, {0, 0}, {1, 1}, {170, 0}, {-20, 0}), "GIFT!", 70,
                            Color::FromBytes(255, 210, 30), 5, 7);
  gift->bannerText->raycastTarget = false;  // a tap on the banner still starts the level
  gift->banner = banner->sceneObject();
  // The flight's start is the present inside the banner, so it follows the banner if that is
  // moved.
  gift->from = present;
  gift->to = counterIcon;
  const auto diamond = CodeSprites::MakeIcon("diamond", Icon::Diamond, 128);
  for (int i = 0; i < 5; ++i) {
    // The diamonds hang from the holder rather than the banner, so hiding the banner does not hide
    // a diamond still in flight.
    LayoutRect* f = u.At("GiftDiamond" + std::to_string(i), holder, {0.5f, 0.5f}, {0, 0}, {90, 90});
    u.Img(f, diamond);
    f->sceneObject()->SetShown(false);
    gift->flyers.emplace_back(f);
  }
  banner->sceneObject()->SetShown(false);
  h.gift = gift;
}
}  // namespace

// Only shopButton may be null; root and startArea are used unchecked, and counterIcon is stored as
// it is for the gift's flight.
MenuPanels::Handles MenuPanels::Build(const UiKit& u, LayoutRect* root, LayoutRect* startArea, Button* shopButton,
                                      LayoutRect* counterIcon) {
  Handles h;
  Settings(u, root, startArea, h);
  Shop(u, root, shopButton, h);
  Gift(u, root, counterIcon, h);
  return h;
}

}  // namespace cm
