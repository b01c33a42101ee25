// Reward: what the game controller sets on a pickup it places on the lane (a crown after a
// perfect run, a plus after each pass). The interface's pickup behaviour implements it, so the
// game fills a copy of the pickup template without knowing that behaviour.
#pragma once

namespace cm {

class Reward {
 public:
  virtual ~Reward() = default;
  /// Worth `points`; a crown (for gate `index`) shows the crown, otherwise the plus shows.
  virtual void Place(float points, bool crown, int index) = 0;
};

}  // namespace cm
