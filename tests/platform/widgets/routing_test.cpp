#include <gtest/gtest.h>

#include "platform/core/Clipboard.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetInput.h"

using namespace cm;

namespace {

// Stands for game code that starts a swipe on a press the UI did not take.
struct SwipeProbe : BehaviourT<SwipeProbe> {
  int swipesStarted = 0;
  void FrameTick() override {
    if (Input::ButtonPressed(0) && !Input::primaryConsumed()) ++swipesStarted;
  }
};

struct ClickCounter : BehaviourT<ClickCounter> {
  int clicks = 0;
  void Clicked() { ++clicks; }
};

class RoutingTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    WidgetInput::Reset();
    root = Canvas::Create()->rectTransform();
    probe = SceneObject::Create("swipe")->AddBehaviour<SwipeProbe>();
  }
  void TearDown() override { WidgetInput::Reset(); }

  // A widget object with an image covering the screen rectangle (x, y, w, h) at a 1:1 canvas.
  template <class W>
  W* Widget(const std::string& name, LayoutRect* parent, Rect r) {
    LayoutRect* rt = LayoutRect::Create(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    Rect pr = parent->screenRect();
    rt->offsetMin = {r.x - pr.x, r.y - pr.y};
    rt->offsetMax = {r.x - pr.x + r.width, r.y - pr.y + r.height};
    rt->sceneObject()->AddBehaviour<Image>();
    return rt->sceneObject()->AddBehaviour<W>();
  }
  void Click(Vector2 p) {
    Input::QueuePointerDown(p);
    engine.Frame(0.02f);
    Input::QueuePointerUp(p);
    engine.Frame(0.02f);
  }
  void Type(const std::string& s) {
    Input::QueueText(s);
    engine.Frame(0.02f);
  }
  void PressKey(Key k) {
    Input::QueueKey(k, true);
    Input::QueueKey(k, false);
    engine.Frame(0.02f);
  }

  Engine engine;
  LayoutRect* root = nullptr;
  SwipeProbe* probe = nullptr;
};

}  // namespace

TEST_F(RoutingTest, ClickReachesOnlyTheTopmostInteractableButton) {
  int below = 0, above = 0, child = 0;
  auto* b1 = Widget<Button>("below", root, {100, 100, 400, 400});
  auto* b2 = Widget<Button>("above", root, {300, 300, 400, 400});  // later sibling: on top
  auto* b3 = Widget<Button>("child", b1->rectTransform(), {120, 120, 50, 50});  // child over its parent
  b1->onClick.AddListener([&] { ++below; });
  b2->onClick.AddListener([&] { ++above; });
  b3->onClick.AddListener([&] { ++child; });

  Click({350, 350});  // overlap of below and above
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Click({200, 200});  // only below
  EXPECT_EQ(below, 1);
  Click({130, 130});  // the child, inside below
  EXPECT_EQ(child, 1);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(probe->swipesStarted, 0) << "a press taken by a button must not start a swipe";

  // Press on one button and release on another: no click anywhere.
  Input::QueuePointerDown({200, 200});
  engine.Frame(0.02f);
  EXPECT_TRUE(b1->isPressed());
  Input::QueuePointerUp({600, 600});
  engine.Frame(0.02f);
  EXPECT_EQ(below + above + child, 3);
  EXPECT_FALSE(b1->isPressed());

  // Press and release within one frame is still a click.
  Input::QueuePointerDown({650, 650});
  Input::QueuePointerUp({650, 650});
  engine.Frame(0.02f);
  EXPECT_EQ(above, 2);

  Click({900, 1500});  // no UI there: the game gets the press
  EXPECT_EQ(probe->swipesStarted, 1);
}

// A button with a press depth sinks onto its shadow while held, in real time (80 ms, slow motion
// or not) and rises again on release (120 ms); the shadow stays where it was all the while, and
// the click still arrives.
TEST_F(RoutingTest, ADeepButtonSinksOntoItsShadowWhileHeldAndRisesOnRelease) {
  auto* b = Widget<Button>("deep", root, {100, 100, 400, 200});
  Image* face = b->GetBehaviour<Image>();
  b->targetGraphic = face;
  b->pressDepth = 10;
  face->shadowColor = Color::black();
  face->shadowOffset = 10;
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  const float k = root->screenScale().y;
  const Rect rest = b->rectTransform()->screenRect();
  const float shadowY = rest.y - 10 * k;
  auto faceY = [&] { return b->rectTransform()->screenRect().y; };
  auto shadowNow = [&] { return faceY() - face->shadowOffset * k; };

  Time::setTimeScale(0.3f);
  Input::QueuePointerDown(rest.center());
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_LT(faceY(), rest.y - 1 * k) << "not sinking";
  EXPECT_GT(faceY(), rest.y - 10 * k + 0.5f * k) << "no ease: down in one go";
  EXPECT_NEAR(shadowNow(), shadowY, 1e-3f);
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
  EXPECT_NEAR(faceY(), rest.y - 10 * k, 1e-3f) << "not down on the shadow after 80 ms of real time";
  EXPECT_NEAR(face->shadowOffset, 0.0f, 1e-4f);
  Time::setTimeScale(1);

  Input::QueuePointerUp(rest.center());
  engine.Frame(0.02f);
  EXPECT_EQ(clicks, 1);
  engine.Frame(0.02f);
  EXPECT_LT(faceY(), rest.y) << "up in one go";
  EXPECT_GT(faceY(), rest.y - 10 * k) << "not rising";
  EXPECT_NEAR(shadowNow(), shadowY, 1e-3f);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_NEAR(faceY(), rest.y, 1e-3f) << "not back after 120 ms";
  EXPECT_NEAR(face->shadowOffset, 10.0f, 1e-4f);
}

// A mouse over a widget marks the topmost one hovered (its hover tint; white by default, so a
// screen that sets none looks the same); a finger never does. While a press is held only its own
// widget shows the pointer, a widget hidden or made non-interactable lets go at once, and so does
// every widget when the mouse leaves the window.
TEST_F(RoutingTest, AMouseHoversTheTopmostWidgetAndAFingerNever) {
  auto* under = Widget<Button>("under", root, {100, 100, 400, 400});
  auto* top = Widget<Button>("top", root, {300, 100, 400, 400});
  auto* plain = Widget<Button>("plain", root, {800, 100, 200, 200});
  const Color hover(0.5f, 0.6f, 0.7f, 1);
  under->colors.hoverColor = top->colors.hoverColor = hover;
  auto move = [&](Vector2 p, bool touch = false) {
    Input::QueuePointerMove(p, touch);
    engine.Frame(0.02f);
  };
  auto hovered = [] { return WidgetInput::hovered() ? WidgetInput::hovered()->sceneObject()->name : std::string("none"); };

  struct Case {
    Vector2 at;
    const char* want;
  };
  for (const Case& c : {Case{{200, 200}, "under"}, Case{{400, 200}, "top"}, Case{{900, 200}, "plain"}, Case{{50, 50}, "none"}}) {
    move(c.at);
    EXPECT_EQ(hovered(), c.want) << c.at.x;
    for (Button* b : {under, top, plain}) EXPECT_EQ(b->isHovered(), b->sceneObject()->name == c.want) << c.at.x;
  }
  move({400, 200});
  EXPECT_EQ(top->tint(), hover);
  EXPECT_EQ(under->tint(), Color::white());
  move({900, 200});
  EXPECT_EQ(plain->tint(), Color::white()) << "no hover colour set: the look does not change";

  // A press on one widget dragged over another: neither shows the mouse until the release.
  move({200, 200});
  Input::QueuePointerDown({200, 200});
  engine.Frame(0.02f);
  EXPECT_EQ(under->tint(), under->colors.pressedColor) << "pressed wins over hover";
  move({400, 200});
  EXPECT_EQ(hovered(), "none");
  Input::QueuePointerUp({400, 200});
  engine.Frame(0.02f);
  EXPECT_EQ(hovered(), "top");

  // Hidden, or no longer interactable: let go without the mouse moving.
  top->sceneObject()->SetShown(false);
  engine.Frame(0.02f);
  EXPECT_EQ(hovered(), "none");
  EXPECT_FALSE(top->isHovered());
  top->sceneObject()->SetShown(true);
  move({401, 200});
  EXPECT_EQ(hovered(), "top");
  top->interactable = false;
  engine.Frame(0.02f);
  EXPECT_EQ(hovered(), "none");
  top->interactable = true;

  // The mouse leaving the window takes the hover with it, and coming back brings it again.
  move({400, 200});
  Input::QueuePointerLeave();
  engine.Frame(0.02f);
  EXPECT_EQ(hovered(), "none");
  EXPECT_EQ(top->tint(), Color::white());
  move({400, 200});
  EXPECT_EQ(hovered(), "top");

  // A finger's move and tap leave no hover behind, and clear a mouse's.
  move({400, 200});
  EXPECT_EQ(hovered(), "top");
  move({200, 200}, true);
  EXPECT_EQ(hovered(), "none");
  int clicks = 0;
  under->onClick.AddListener([&] { ++clicks; });
  Input::QueuePointerDown({200, 200}, 0, true);
  engine.Frame(0.02f);
  Input::QueuePointerUp({200, 200}, 0, true);
  engine.Frame(0.02f);
  EXPECT_EQ(clicks, 1) << "a finger's tap still clicks";
  EXPECT_EQ(hovered(), "none");
  EXPECT_FALSE(under->isHovered());
}

TEST_F(RoutingTest, WhatDoesNotTakeThePointerSwallowsNothing) {
  int clicks = 0;
  auto* target = Widget<Button>("target", root, {100, 100, 400, 400});
  target->onClick.AddListener([&] { ++clicks; });

  // Over the target: a hidden button, a disabled one, and an image that is no raycast target.
  auto* hidden = Widget<Button>("hidden", root, {100, 100, 400, 400});
  hidden->onClick.AddListener([&] { ADD_FAILURE() << "hidden button clicked"; });
  hidden->sceneObject()->SetShown(false);
  auto* disabled = Widget<Button>("disabled", root, {100, 100, 400, 400});
  disabled->onClick.AddListener([&] { ADD_FAILURE() << "disabled button clicked"; });
  disabled->setEnabled(false);
  disabled->GetBehaviour<Image>()->raycastTarget = false;
  auto* glass = Widget<Button>("glass", root, {100, 100, 400, 400});
  glass->GetBehaviour<Image>()->raycastTarget = false;
  glass->onClick.AddListener([&] { ADD_FAILURE() << "button under a non-target image clicked"; });

  Click({200, 200});
  EXPECT_EQ(clicks, 1);

  // A non-interactable button beside it reacts to nothing and leaves the press to the game.
  auto* grey = Widget<Button>("grey", root, {600, 100, 200, 200});
  grey->interactable = false;
  grey->onClick.AddListener([&] { ADD_FAILURE() << "non-interactable button clicked"; });
  Click({700, 200});
  EXPECT_EQ(probe->swipesStarted, 1);
  EXPECT_TRUE(WidgetInput::PointerOverWidget());

  // Made interactable again it works, and takes the press.
  int greyClicks = 0;
  grey->onClick.RemoveAllListeners();
  grey->onClick.AddListener([&] { ++greyClicks; });
  grey->interactable = true;
  Click({700, 200});
  EXPECT_EQ(greyClicks, 1);
  EXPECT_EQ(probe->swipesStarted, 1);

  Input::QueuePointerMove({1000, 1800});
  engine.Frame(0.02f);
  EXPECT_FALSE(WidgetInput::PointerOverWidget());
}

TEST_F(RoutingTest, BoundClickHandlersFollowCopiesAndSkipDestroyedTargets) {
  auto* button = Widget<Button>("btn", root, {100, 100, 200, 200});
  auto* counter = button->sceneObject()->AddBehaviour<ClickCounter>();
  button->onClick.AddListener(counter, &ClickCounter::Clicked);
  button->onClick.AddListener(counter, [](ClickCounter& c) { c.clicks += 10; });

  SceneObject* copy = SceneObject::CopyTemplate(button->sceneObject(), root->sceneObject()->transform());
  copy->GetBehaviour<LayoutRect>()->setAnchoredPosition({600, 600});
  Rect cr = copy->GetBehaviour<LayoutRect>()->screenRect();
  Click(cr.center());
  EXPECT_EQ(copy->GetBehaviour<ClickCounter>()->clicks, 11);
  EXPECT_EQ(counter->clicks, 0);

  // A handler whose target is gone is skipped.
  auto* other = Widget<Button>("other", root, {100, 700, 100, 100});
  auto* gone = SceneObject::Create("gone")->AddBehaviour<ClickCounter>();
  other->onClick.AddListener(gone, &ClickCounter::Clicked);
  SceneObject::Destroy(gone->sceneObject());
  engine.Frame(0.02f);
  Click({150, 750});
  EXPECT_EQ(other->onClick.listenerCount(), 1);
}

TEST_F(RoutingTest, InputFieldTakesTypedTextAndEndsTheEdit) {
  auto* field = Widget<InputField>("speed", root, {100, 1000, 400, 100});
  Text* shown = LayoutRect::Create("Text", field->rectTransform())->sceneObject()->AddBehaviour<Text>();
  field->textWidget = shown;
  field->text = "5";
  std::vector<std::string> ended, changed;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });

  Type("x");  // not focused yet: ignored
  EXPECT_EQ(field->text, "5");
  Click({200, 1050});
  EXPECT_TRUE(field->isFocused());
  PressKey(Key::Backspace);
  Type("1");
  Type("2é");
  EXPECT_EQ(field->text, "12é");
  EXPECT_EQ(shown->text, "12é");
  PressKey(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"12é"});
  EXPECT_EQ(changed, (std::vector<std::string>{"", "1", "12é"}));
  Type("3");
  EXPECT_EQ(field->text, "12é");

  // Numbers only; a press elsewhere also ends the edit; paste from the clipboard.
  field->contentType = InputField::ContentType::IntegerNumber;
  field->text = "";
  Click({200, 1050});
  Type("4a-5");
  Clipboard::current().SetText("6x7");
  Input::QueueKey(Key::LeftControl, true);
  Input::QueueKey(Key::V, true);
  engine.Frame(0.02f);
  Input::QueueKey(Key::V, false);
  Input::QueueKey(Key::LeftControl, false);
  engine.Frame(0.02f);
  EXPECT_EQ(field->text, "4567");
  Click({900, 1800});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "4567");
}

TEST_F(RoutingTest, ToggleAndDropdownReportTheirValues) {
  auto* toggle = Widget<Toggle>("custom", root, {100, 100, 100, 100});
  toggle->isOn = false;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Click({150, 150});
  Click({150, 150});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  toggle->SetIsOn(false);  // unchanged: no call
  EXPECT_EQ(seen.size(), 2u);

  auto* drop = Widget<Dropdown>("objects", root, {400, 1000, 300, 100});
  drop->ClearOptions();
  drop->AddOptions({"cube", "torus", "bust"});
  std::vector<int> values;
  drop->onValueChanged.AddListener([&](int v) { values.push_back(v); });
  int under = 0;
  // A button under the list's second row must not get the press that chooses the row.
  Widget<Button>("under", root, {400, 800, 300, 100})->onClick.AddListener([&] { ++under; });

  Click({500, 1050});
  ASSERT_TRUE(drop->isExpanded());
  Rect row2 = drop->optionScreenRect(2);
  EXPECT_NEAR(row2.y, 700, 1e-3f);
  Click(drop->optionScreenRect(1).center());
  EXPECT_FALSE(drop->isExpanded());
  EXPECT_EQ(drop->value, 1);
  EXPECT_EQ(under, 0);
  Click({500, 1050});
  Click(drop->optionScreenRect(1).center());  // same value: no call
  EXPECT_EQ(values, std::vector<int>{1});
  Click({550, 850});  // list closed: the button is reachable
  EXPECT_EQ(under, 1);
}

namespace {
struct UpdateLogger : BehaviourT<UpdateLogger> {
  std::vector<std::string>* log = nullptr;
  void FrameTick() override {
    if (Input::ButtonReleased(0)) log->push_back("update sees the release");
  }
};
}  // namespace

TEST_F(RoutingTest, ClicksArriveBeforeUpdateAndAFailingHandlerDoesNotStopTheFrame) {
  std::vector<std::string> log;
  auto* b = Widget<Button>("start", root, {100, 100, 200, 200});
  b->onClick.AddListener([&] {
    log.push_back("click");
    throw NullReference("reference to a missing or destroyed object");
  });
  b->onClick.AddListener([&] { log.push_back("second handler"); });
  SceneObject::Create("logger")->AddBehaviour<UpdateLogger>()->log = &log;
  engine.Frame(0.02f);  // the logger starts
  LogCapture cap;
  Click({150, 150});
  // The error ends that click (later handlers of it do not run), not the frame.
  EXPECT_EQ(log, (std::vector<std::string>{"click", "update sees the release"}));
  EXPECT_TRUE(cap.Contains("(in OnPointerClick of start)", LogLevel::Error));
}
