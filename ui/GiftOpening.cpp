/*
 * Pays out a due gift, then plays its arrival. OpenIfDue adds and saves the full amount before it
 * starts OpenC, so the animation affects only what the counter shows. The amount in flight starts
 * at the whole gift and falls as flyers land; while it is above zero it also keeps another gift
 * from opening.
 */
#include "ui/GiftOpening.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/widgets/Text.h"

namespace cm {

namespace {
Vector2 Centre(const LayoutRect* r) { return r->screenRect().center(); }
}  // namespace

void GiftOpening::OpenIfDue() {
  if (inFlight_ > 0) return;  // the last one is still landing
  const int diamonds = Progress::OpenGift();
  if (diamonds <= 0) return;
  Vars::diamonds += diamonds;
  Progress::Save();
  Log::Info("gift: +" + std::to_string(diamonds) + " diamonds");
  StartRoutine(OpenC(diamonds));
}

Routine GiftOpening::OpenC(int diamonds) {
  inFlight_ = diamonds;
  if (bannerText) bannerText->text = "GIFT! +" + std::to_string(diamonds);
  if (banner) banner->SetShown(true);
  co_await WaitSeconds{bannerSeconds};
  const int n = static_cast<int>(flyers.size());
  // With no flyers or no end points there is no flight, and the whole amount counts as landed at
  // once.
  if (n == 0 || !from || !to) {
    inFlight_ = 0;
    if (banner) banner->SetShown(false);
    co_return;
  }
  // The diamonds leave a tenth of a second apart on an arc over the straight line, eased in
  // and out, and each lands its share on the counter.
  const float gap = 0.1f, total = flightSeconds + gap * (n - 1);
  std::vector<bool> landed(n, false);
  const LayoutRect* canvas = from->parentRect();
  const float lift = 160 * (canvas ? canvas->screenScale().y : 1.0f);
  for (float time = 0;; time += Time::deltaTime()) {
    bool all = true;
    for (int i = 0; i < n; ++i) {
      LayoutRect* f = flyers[i].get();
      if (!f) continue;
      const float t = std::clamp((time - gap * i) / flightSeconds, 0.0f, 1.0f);
      f->sceneObject()->SetShown(t > 0 && t < 1);
      if (t >= 1 && !landed[i]) {
        landed[i] = true;
        // The remainder goes to the first flyers so that the shares add up: 17 diamonds on 5
        // flyers land as 4, 4, 3, 3, 3.
        inFlight_ -= diamonds / n + (i < diamonds % n ? 1 : 0);
      }
      all = all && landed[i];
      if (t <= 0 || t >= 1) continue;
      const float e = t * t * (3 - 2 * t);
      const Vector2 a = Centre(from.get()), b = Centre(to.get());
      // The factor 4e(1 - e) is 0 at both ends and 1 halfway, so the arc meets both points
      // exactly.
      f->moveCentreTo(a + (b - a) * e + Vector2(0, lift * 4 * e * (1 - e)));
    }
    if (all || time > total + 1) break;
    co_await EndOfFrame{};
  }
  // Also clears the shares of missing flyers, which the loop skips.
  inFlight_ = 0;
  if (banner) banner->SetShown(false);
}

}  // namespace cm
