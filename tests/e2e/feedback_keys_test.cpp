// The game's window and the keyboard: real key presses through the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Input.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/e2e/NeedsDisplay.h"

using namespace cm;

// A release build of the game opens its window without the testing keys: real key presses of
// Space (the speed-up) and M (a test message) do not reach the game, Escape still does.
TEST(WindowKeys, TestingKeysStayOutUnlessAsked) {
  CM_SKIP_WITHOUT_DISPLAY();
  for (bool debugKeys : {false, true}) {
    SCOPED_TRACE(debugKeys);
    Input::Reset();
    SdlWindow window;
    WindowOptions wo;
    wo.title = "CarvemoorKeys";
    wo.debugKeys = debugKeys;
    std::string error;
    ASSERT_TRUE(window.Open(wo, error)) << error;
    std::string win;
    for (int i = 0; i < 150 && win.empty(); ++i) {  // slow under the sanitizers and a loaded machine
      window.PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (FILE* p = popen("xdotool search --name '^CarvemoorKeys$' 2>/dev/null | head -1", "r")) {
        char buf[64] = {};
        if (fgets(buf, sizeof buf, p)) win = std::string(buf).substr(0, std::string(buf).find_first_of(" \n"));
        pclose(p);
      }
    }
    ASSERT_FALSE(win.empty()) << "the window did not appear";
    std::system(("xdotool windowfocus --sync " + win + " 2>/dev/null; xdotool key --window " + win + " space m Escape").c_str());
    std::vector<Key> seen;
    auto has = [&](Key k) { return std::find(seen.begin(), seen.end(), k) != seen.end(); };
    // Escape comes last: once it is in, the keys before it are too.
    for (int i = 0; i < 500 && !has(Key::Escape); ++i) {  // up to 10 s on a loaded machine
      window.PumpEvents();
      Input::BeginFrame();
      for (const InputEvent& e : Input::frameEvents())
        if (e.type == InputEvent::Type::KeyDown) seen.push_back(e.key);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(has(Key::Escape)) << "no key reached the game at all";
    EXPECT_EQ(has(Key::Space), debugKeys);
    EXPECT_EQ(has(Key::M), debugKeys);
  }
  Input::Reset();
}
