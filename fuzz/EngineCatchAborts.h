// For fuzz targets that run the game: an exception the engine caught and logged ("... (in
// FrameTick of X)", "(in a routine ...)") is a finding, so it aborts for libFuzzer to keep.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace cm::fuzz {

inline void AbortOnEngineCaughtErrors() {
  cm::Log::SetEcho(false);
  cm::Log::AddListener([](const cm::LogLine& l) {
    if (l.level == cm::LogLevel::Error && l.text.find(" (in ") != std::string::npos) {
      std::fprintf(stderr, "caught by the engine: %s\n", l.text.c_str());
      std::abort();
    }
  });
}

}  // namespace cm::fuzz
