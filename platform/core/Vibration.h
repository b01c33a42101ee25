// Vibration: a short buzz of the device, where it has one. The backend that can buzz installs
// `device` (the browser's navigator.vibrate); without one, as on the desktop, a buzz does
// nothing but count.
#pragma once

#include <functional>

namespace cm {

class Vibration {
 public:
  /// Buzzes for `milliseconds` through the installed device, if any.
  static void Pulse(int milliseconds) {
    ++pulses;
    if (device) device(milliseconds);
  }
  static inline std::function<void(int)> device;
  /// Buzzes asked for since the start (tests).
  static inline int pulses = 0;
};

}  // namespace cm
