// The pause: the game in a real window under Xvfb loses its focus or is hidden through xdotool,
// as a window manager or a browser tab would do it; the run stops, the sounds stop and the
// "tap to resume" panel covers the screen until a tap.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/WindowGame.h"
#include "ui/RunPause.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"

using namespace cm;

namespace {
using test::Distance;
using test::kH;
using test::kW;

// Standard output of a shell command, without its trailing newline.
std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(" \n") + 1);
  return s;
}

class Paused : public test::WindowGame {
 protected:
  void SetUp() override {
    test::WindowGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The window run's own wiring.
    window_.onOutOfSight = [] { RunPause::Pause(); };
    window_.PumpEvents();
    win_ = Trim(Shell("xdotool search --name '^Carvemoor$' 2>/dev/null | head -1"));
    ASSERT_FALSE(win_.empty()) << "the test's window is not on the X server";
  }
  // Frames with the window's events read, as the window run reads them, until `done` (at most
  // two seconds of frames).
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 120; ++i) {
      window_.PumpEvents();
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  Vector3 Block() const { return game_->scene().mover->transform()->position(); }
  SceneObject* Panel() const { return RunPause::current ? RunPause::current->panel.get() : nullptr; }
  // White letters of the panel's text over the dimmed scene.
  int TextInk(const std::shared_ptr<Texture>& shot) const {
    Transform* t = Panel()->transform()->Find("PanelPause/PauseText");
    if (!t) return -1;
    const Rect r = LayoutRect::Of(t->sceneObject())->screenRect();
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < kW && y < kH && Distance(shot->GetPixel(x, y), Color::white()) < 0.15f) ++n;
    return n;
  }
  std::string win_;
};

struct Away {
  const char* name;
  const char* leave;  // xdotool commands; WIN is the game's window, ROOT the screen's root window
  const char* back;
};

std::string With(std::string cmd, const std::string& win, const std::string& root) {
  for (auto [key, value] : {std::pair<std::string, std::string>{"WIN", win}, {"ROOT", root}})
    for (size_t at = cmd.find(key); at != std::string::npos; at = cmd.find(key, at + value.size()))
      cmd.replace(at, key.size(), value);
  return cmd;
}
}  // namespace

// Each way of looking away (the focus going to another window; the window hidden, as a browser
// hides a tab) pauses the running level: the block stays where it was and game time stands
// still however many frames pass, the sounds playing stop and no new one starts, the panel
// says "tap to resume" over the dimmed scene. A tap resumes without cutting, and the block rides
// on.
TEST_F(Paused, LookingAwayPausesTheRunAndATapResumesIt) {
  SdlAudio audio;  // the dummy device: a real mixer the sounds play into
  ASSERT_NE(AudioMixer::current(), nullptr);
  // The second level, prepared as a restart prepares it: the first one waits for its swipe.
  ASSERT_TRUE(FramesUntil([&] { return game_->scene().startButton->sceneObject()->isShownInTree(); }, 120));
  Vars::currentLevel = 1;
  game_->scene().ui->StartGame();
  Frames(30);
  ASSERT_TRUE(FramesUntil([&] { return game_->scene().startButton->sceneObject()->isShownInTree(); }, 120));
  Tap(game_->scene().startButton->rectTransform()->screenRect().center());
  ASSERT_TRUE(FramesUntil([] { return MainObjMovement::mom->startmove(); }, 30));
  Frames(20);
  const std::string root = Trim(Shell("xwininfo -root | sed -n 's/.*Window id: \\(0x[0-9a-f]*\\).*/\\1/p'"));
  ASSERT_FALSE(root.empty());
  const Away ways[] = {
      {"focus lost", "xdotool windowfocus --sync WIN; xdotool windowfocus ROOT", ""},
      {"hidden", "xdotool windowunmap --sync WIN", "xdotool windowmap --sync WIN"},
  };
  for (const Away& way : ways) {
    SCOPED_TRACE(way.name);
    const std::shared_ptr<Texture> before = renderer_.ReadScreen();
    const Vector3 riding = Block();
    Frames(5);
    ASSERT_GT(Vector3::Distance(Block(), riding), 0.05f) << "the block does not ride before the pause";
    SoundController::sc->PlaySound(SoundController::sfall);
    ASSERT_GT(AudioMixer::current()->voiceCount(), 0);

    Shell(With(way.leave, win_, root));
    ASSERT_TRUE(PumpUntil([] { return RunPause::paused(); })) << "the game did not pause";
    if (*way.back) Shell(With(way.back, win_, root));
    const Vector3 at = Block();
    const float clock = Time::time();
    PumpUntil([] { return false; });  // two seconds of frames, the window's events read
    EXPECT_LT(Vector3::Distance(Block(), at), 1e-5f) << "the block moved while paused";
    EXPECT_EQ(Time::time(), clock) << "game time ran while paused";
    EXPECT_EQ(AudioMixer::current()->voiceCount(), 0) << "a sound plays on while paused";
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->isShownInTree());
    const std::shared_ptr<Texture> shot = renderer_.ReadScreen();
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
      Storage::WriteAllBytes(std::string(dir) + "/pause-" + way.name[0] + ".png", ImageConversion::EncodeToPNG(*shot));
    EXPECT_GT(TextInk(shot), 400) << "no \"tap to resume\" on the screen";
    const Vector2 corner{kW * 0.1f, kH * 0.6f};  // the sky beside the path, clear of every panel
    const Color was = before->GetPixel(static_cast<int>(corner.x), static_cast<int>(corner.y));
    const Color now = shot->GetPixel(static_cast<int>(corner.x), static_cast<int>(corner.y));
    EXPECT_LT(now.r + now.g + now.b, (was.r + was.g + was.b) * 0.7f) << "the scene is not dimmed under the panel";

    const int cuts = GameController::gc->ghostCount();
    Tap({kW * 0.5f, kH * 0.35f});  // over the block: a press the panel takes
    EXPECT_FALSE(RunPause::paused()) << "a tap does not resume";
    EXPECT_FALSE(Panel()->isShownInTree());
    Frames(10);
    EXPECT_GT(Vector3::Distance(Block(), at), 0.05f) << "the block does not ride on after the tap";
    EXPECT_EQ(GameController::gc->ghostCount(), cuts) << "the resuming tap cut the block";
    window_.PumpEvents();
    Frames(5);
  }
}
