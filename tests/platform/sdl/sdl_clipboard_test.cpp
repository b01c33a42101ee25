/*
 * Checks that the SDL clipboard replaces the in-memory one only once SDL video is up, and then
 * gives back the text it was set.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/SdlClipboard.h"

using namespace cm;

TEST(SdlClipboard, InstalledOnlyWithAWindowAndRoundTrips) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  Clipboard::current().SetText("memory");
  EXPECT_FALSE(SdlClipboard::InstallIfWindow());
  EXPECT_EQ(Clipboard::current().GetText(), "memory");

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  ASSERT_TRUE(SdlClipboard::InstallIfWindow());
  Clipboard::current().SetText("3,0,L1_,0");
  EXPECT_EQ(Clipboard::current().GetText(), "3,0,L1_,0");
  // The installed clipboard is shared state, so the memory one returns before video closes.
  Clipboard::Install(std::make_unique<MemoryClipboard>());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  unsetenv("SDL_VIDEODRIVER");
}
