/*
 * Keeps a list of clear functions, each held once, and calls them in the order tracked; ResetAll
 * leaves the list in place for later resets.
 */
#include "platform/core/SingleInstance.h"

#include <algorithm>
#include <vector>

namespace cm {

namespace {
std::vector<void (*)()>& Clears() {
  static std::vector<void (*)()> clears;
  return clears;
}
}  // namespace

void SingleInstanceRegistry::ResetAll() {
  for (void (*clear)() : Clears()) clear();
}

void SingleInstanceRegistry::Track(void (*clear)()) {
  if (std::find(Clears().begin(), Clears().end(), clear) == Clears().end()) Clears().push_back(clear);
}

}  // namespace cm
