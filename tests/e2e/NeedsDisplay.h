// The window tests' guard: without an X display they skip (ctest runs each suite under
// scripts/with-xvfb, which gives it one).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define CM_SKIP_WITHOUT_DISPLAY() \
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)"
