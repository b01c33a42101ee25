// GiftOpening: the gift of the level map opening. After every fourth level left the map's gift
// opens: a banner shows the gift and its diamonds, and the diamonds fly from it to the counter,
// which counts them in as they land (the diamonds are the player's, and saved, from the moment
// the gift opens). Nothing of it takes a tap: the level can be started meanwhile.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/LayoutRect.h"

namespace cm {

class Text;

class GiftOpening : public BehaviourT<GiftOpening> {
 public:
  Ref<SceneObject> banner;
  Ref<Text> bannerText;
  Ref<LayoutRect> from;                 ///< where the diamonds leave: the banner's gift
  Ref<LayoutRect> to;                   ///< where they land: the counter's diamond
  std::vector<Ref<LayoutRect>> flyers;  ///< the flying diamonds, one after another
  float flightSeconds = 0.6f;
  float bannerSeconds = 0.5f;  ///< the gift shown before the first diamond leaves

  /// Given and not yet landed on the counter: the counter shows the total less these.
  int inFlight() const { return inFlight_; }
  /// Opens the waiting gift, if one waits: its diamonds are added and saved, and fly.
  void OpenIfDue();
  Routine OpenC(int diamonds);

 private:
  int inFlight_ = 0;
};

}  // namespace cm
