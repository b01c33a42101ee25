/*
 * Simulates rewarded videos with one countdown per placement, held in slots_. Initialize puts the
 * slots in Loading, Step moves them to Ready, Show moves a ready one to Playing, and the end of
 * the video, by Step or Close, sends it back to Loading. State and overlay change before the
 * finish and ready callbacks go out, so a listener may call Show from inside one. Without a live
 * scene there is neither clock nor overlay, and the owner has to call Step itself.
 */
#include "platform/services/LocalAdService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"

namespace cm {

namespace {
// Steps whatever local ad service is in use once per frame.
class LocalAdServiceClock : public BehaviourT<LocalAdServiceClock> {
 public:
  void FrameTick() override {
    // The cast fails when another kind of service is installed, and the clock then does nothing
    // that frame.
    if (auto* local = dynamic_cast<LocalAdService*>(&AdService::Get())) local->Step(Time::unscaledDeltaTime());
  }
};
}  // namespace

// An installed service wins; otherwise the local one is built on the first call and shared from
// then on.
AdService& AdService::Get() {
  static LocalAdService local;
  return installed_ ? *installed_ : local;
}

const char* ToString(AdService::ShowResult r) {
  switch (r) {
    case AdService::ShowResult::Failed: return "failed";
    case AdService::ShowResult::Skipped: return "skipped";
    case AdService::ShowResult::Finished: return "finished";
  }
  return "?";
}

LocalAdService::LocalAdService() = default;

void LocalAdService::AddListener(Listener* l) {
  // Null and repeated listeners are ignored, so one listener hears each event once.
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void LocalAdService::RemoveListener(Listener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void LocalAdService::Initialize(const std::string& gameId, bool testMode) {
  ++initializeCalls_;
  // Runs before the early return, so a repeated Initialize can still make the clock when the first
  // one ran without a live scene.
  EnsureClock();
  if (initialized_) return;  // a second initialisation changes nothing
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  Log::Info("ads: local service initialised (game " + gameId + (testMode ? ", test mode)" : ")"));
  // The slots are fixed here: names added to placements later get no slot and stay not ready.
  for (const std::string& p : placements) slots_[p] = Slot{Phase::Loading, readyDelay};
}

bool LocalAdService::IsReady(const std::string& placement) const {
  auto it = slots_.find(placement);
  // Looks up with find, because operator[] would insert a slot for an unknown name.
  return it != slots_.end() && it->second.phase == Phase::Ready;
}

void LocalAdService::Show(const std::string& placement) {
  // Covers an unknown placement, one still loading and one already playing; none of them changes
  // any state.
  if (!IsReady(placement)) {
    for (Listener* l : Listeners()) l->OnAdError("no video ready for placement " + placement);
    return;
  }
  shown_.push_back(placement);
  // Leaves Ready before the start callback, so a listener that shows the same placement again gets
  // the error.
  slots_[placement] = Slot{Phase::Playing, videoSeconds};
  ShowOverlay();
  for (Listener* l : Listeners()) l->OnAdStart(placement);
}

void LocalAdService::Close() {
  // Names are kept for later because a callback may change slots_ through Show. With nothing
  // playing, no finish is reported.
  std::vector<std::string> ended;
  for (auto& [name, slot] : slots_) {
    if (slot.phase != Phase::Playing) continue;
    slot = Slot{Phase::Loading, readyDelay};
    ended.push_back(name);
  }
  HideOverlay();
  for (const std::string& name : ended)
    for (Listener* l : Listeners()) l->OnAdFinish(name, ShowResult::Skipped);
}

void LocalAdService::Step(float dt) {
  // Collect what is due first: callbacks may show another video or remove listeners.
  std::vector<std::pair<std::string, Phase>> due;
  for (auto& [name, slot] : slots_) {
    if (slot.phase == Phase::Ready) continue;
    // With readyDelay 0.5 and frames of 0.2 the rest goes 0.3, 0.1, -0.1, so the slot is due on
    // the third step. The overshoot is dropped: the next phase starts with its full time.
    slot.remaining -= dt;
    // Rounded up, so 0.4 seconds left reads 1, and the label does not reach 0 while the video
    // runs.
    if (slot.phase == Phase::Playing && countdown_ && slot.remaining > 0)
      countdown_->text = std::to_string(static_cast<int>(std::ceil(slot.remaining)));
    if (slot.remaining > 0) continue;
    due.emplace_back(name, slot.phase);
    if (slot.phase == Phase::Loading) {
      slot.phase = Phase::Ready;
    } else {
      slot = Slot{Phase::Loading, readyDelay};
    }
  }
  // The old cover goes before any callback, since a callback may show a new video whose cover must
  // stay.
  for (auto& [name, phase] : due)
    if (phase == Phase::Playing) HideOverlay();
  for (auto& [name, phase] : due) {
    // Listeners() returns a copy, so a callback can add or remove listeners without disturbing
    // this loop.
    for (Listener* l : Listeners()) {
      if (phase == Phase::Loading)
        l->OnAdReady(name);
      else
        l->OnAdFinish(name, nextResult);
    }
  }
}

void LocalAdService::ShowOverlay() {
  // Drops the cover of an earlier video, so at most one is held at a time.
  HideOverlay();
  if (!Engine::hasCurrent() || !Engine::current().scene().live()) return;
  Canvas* canvas = Canvas::Create("VideoOverlay");
  canvas->sortingOrder = 1000;  // over every interface canvas, and it takes every press
  canvas->fitReference = true;
  overlay_ = canvas->sceneObject();
  const auto box = [](const std::string& name, LayoutRect* parent, Vector2 aMin, Vector2 aMax, Vector2 oMin,
                      Vector2 oMax) {
    LayoutRect* r = LayoutRect::Create(name, parent);
    r->SetAnchors(aMin, aMax);
    r->offsetMin = oMin;
    r->offsetMax = oMax;
    return r;
  };
  const auto label = [](LayoutRect* r, const std::string& text, int size) {
    Text* t = r->sceneObject()->AddBehaviour<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = Color::white();
    t->alignment = TextAnchor::MiddleCenter;
    // The labels take no pointer hits, so the X lying over the close button leaves the press to
    // the button.
    t->raycastTarget = false;
    return t;
  };
  LayoutRect* panel = box("VideoPanel", canvas->rectTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel->sceneObject()->AddBehaviour<Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.92f);
  label(box("VideoTitle", panel, {0, 0.5f}, {1, 0.5f}, {0, 220}, {0, 380}), "REWARDED VIDEO", 80);
  countdown_ = label(box("VideoCountdown", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -150}, {200, 150}),
                     std::to_string(static_cast<int>(std::ceil(videoSeconds))), 260);
  // Both anchors sit in the top right corner; offsets from -200 to -40 make a square of 160 units,
  // 40 in from each edge.
  LayoutRect* close = box("VideoClose", panel, {1, 1}, {1, 1}, {-200, -200}, {-40, -40});
  Image* back = close->sceneObject()->AddBehaviour<Image>();
  back->color = Color(0.85f, 0.2f, 0.2f, 1);
  Button* b = close->sceneObject()->AddBehaviour<Button>();
  b->targetGraphic = back;
  b->onClick.AddListener([this] { Close(); });
  close_ = b;
  label(box("VideoCloseLabel", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 110);
}

SceneObject* LocalAdService::overlay() const { return overlay_.get(); }
Button* LocalAdService::overlayClose() const { return close_.get(); }
Text* LocalAdService::overlayCountdown() const { return countdown_.get(); }

// Can be called with no overlay. Clearing countdown_ is what stops Step from writing to the label.
void LocalAdService::HideOverlay() {
  if (overlay_) SceneObject::Destroy(overlay_.get());
  overlay_ = nullptr;
  close_ = nullptr;
  countdown_ = nullptr;
}

void LocalAdService::EnsureClock() {
  if (clock_ || !Engine::hasCurrent() || !Engine::current().scene().live()) return;
  SceneObject* o = SceneObject::Create("LocalAdServiceClock");
  o->AddBehaviour<LocalAdServiceClock>();
  clock_ = o;
}

}  // namespace cm
