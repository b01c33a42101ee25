// The logged store link and the numbered screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/RenderTarget.h"
#include "services/Screenshotter.h"
#include "services/testUrl.h"

namespace cmtest {
namespace {

using namespace cm;

// std::tm counts years from 1900 and months from 0, so March 2021 is stored as year 121 and month
// 2. The fields not set here, such as the weekday, stay zero.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(StoreLink, StampsInBothSpellings) {
  struct Case {
    std::tm t;
    const char* full;
    const char* shortForm;
  };
  // The short form writes the year modulo 100 without padding, while the other fields keep two
  // digits: 2021 gives 21 and twelve digits in all, 2005 gives 5 and eleven, and 2000 gives a
  // single 0.
  for (const Case& c : {Case{At(2021, 3, 5, 14, 25, 7), "20210305142507", "210305142507"},
                        Case{At(2005, 12, 31, 0, 0, 59), "20051231000059", "51231000059"},
                        Case{At(2000, 1, 1, 23, 9, 0), "20000101230900", "0010123090" "0"}}) {
    EXPECT_EQ(testUrl::StampFull(c.t), c.full);
    EXPECT_EQ(testUrl::StampShort(c.t), c.shortForm);
  }
  EXPECT_EQ(testUrl::Link("20210305142507"),
            "https://play.google.com/store/apps/details?id=com.brindlewick.carvemoor&time=20210305142507");
}

TEST(StoreLink, StartLogsTwoLinksThatDifferInTheYearOnly) {
  Engine engine;
  Log::SetEcho(false);
  LogCapture log;
  SceneObject::Create("url")->AddBehaviour<testUrl>();
  // The links are logged when the component starts, which takes a frame after it was added.
  engine.Frame(0.02f);
  Log::SetEcho(true);
  ASSERT_EQ(log.lines().size(), 2u);
  std::smatch a, b;
  std::regex link(R"(^https://play\.google\.com/store/apps/details\?id=com\.brindlewick\.carvemoor&time=(\d+)$)");
  ASSERT_TRUE(std::regex_match(log.lines()[0].text, a, link));
  ASSERT_TRUE(std::regex_match(log.lines()[1].text, b, link));
  std::string full = a[1], brief = b[1];
  ASSERT_EQ(full.size(), 14u);
  // The last ten digits (month to second) agree barring a change of second between the readings.
  EXPECT_EQ(full.substr(4, 8), brief.substr(brief.size() - 10, 8));
  // What stands before the last ten digits is the short year. It is compared as a number because
  // 2005 would give "5" there, not "05".
  EXPECT_EQ(std::stoi(full.substr(0, 4)) % 100, std::stoi(brief.substr(0, brief.size() - 10)));
}

TEST(Screenshots, NamesCountFromZeroWithFourDigitsAtLeast) {
  EXPECT_EQ(Screenshotter::FileName(0), "Assets/Resources/screenshot0000.png");
  EXPECT_EQ(Screenshotter::FileName(1), "Assets/Resources/screenshot0001.png");
  EXPECT_EQ(Screenshotter::FileName(9999), "Assets/Resources/screenshot9999.png");
  // Four digits are a minimum, so number 10000 grows by a digit instead of being cut down to a
  // name already used.
  EXPECT_EQ(Screenshotter::FileName(10000), "Assets/Resources/screenshot10000.png");
}

// Screenshot names are relative paths, so the fixture moves the whole process into a temporary
// folder with the expected subfolders. The process id in its name keeps test processes running
// side by side apart.
class ScreenshotFolder : public testing::Test {
 protected:
  void SetUp() override {
    old = std::filesystem::current_path();
    dir = std::filesystem::temp_directory_path() / ("carvemoor-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Assets" / "Resources");
    std::filesystem::current_path(dir);
    Log::SetEcho(false);
  }
  void TearDown() override {
    Log::SetEcho(true);
    // Leaves the folder before deleting it, so the process is not left in a working directory that
    // no longer exists.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path old, dir;
  // Being a member, the engine exists before SetUp runs and outlives TearDown as well as the
  // locals of a test.
  Engine engine;
};

TEST_F(ScreenshotFolder, KeySWritesNumberedPicturesAndRestoresTheCamera) {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  // The test never hands the camera to the screenshotter, so the tag is what marks it as the one
  // to use.
  camObj->tag = "MainCamera";
  Camera* camera = camObj->AddBehaviour<Camera>();
  auto* shots = SceneObject::Create("shots")->AddBehaviour<Screenshotter>();
  shots->renderTexture = std::make_shared<RenderTarget>(32, 24);
  LogCapture log;
  // Press and release fall in separate frames, so each round is a new press and takes one picture:
  // two rounds write numbers 0 and 1.
  for (int i = 0; i < 2; ++i) {
    Input::QueueKey(Key::S, true);
    engine.Frame(0.02f);
    Input::QueueKey(Key::S, false);
    engine.Frame(0.02f);
  }
  EXPECT_EQ(shots->counter, 2);
  EXPECT_EQ(log.Count("Screenshot saved."), 2);
  // The renderer sees the camera pointed at the picture in the frame of the press only.
  struct RenderProbe : EngineSystem {
    Camera* cam = nullptr;
    std::vector<bool> targeted;
    void Render() override { targeted.push_back(cam->targetTexture != nullptr); }
  } probe;
  probe.cam = camera;
  engine.AddSystem(&probe);
  Input::QueueKey(Key::S, true);
  engine.Frame(0.02f);
  Input::QueueKey(Key::S, false);
  engine.Frame(0.02f);
  // The probe is a local while the engine belongs to the fixture, so it must be taken out before
  // it goes out of scope.
  engine.RemoveSystem(&probe);
  EXPECT_EQ(probe.targeted, (std::vector<bool>{true, false}));
  EXPECT_EQ(camera->targetTexture, nullptr);
  for (const char* name : {"screenshot0000.png", "screenshot0001.png"}) {
    auto bytes = Storage::ReadAllBytes((dir / "Assets" / "Resources" / name).string());
    ASSERT_TRUE(bytes) << name;
    auto picture = ImageConversion::DecodePNG(*bytes);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width(), 32);
    EXPECT_EQ(picture->height(), 24);
  }
  // The press watched by the probe wrote number 2; a number 3 would mean that a release or a held
  // key had taken a picture as well.
  EXPECT_TRUE(std::filesystem::exists(dir / "Assets" / "Resources" / "screenshot0002.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Assets" / "Resources" / "screenshot0003.png"));
}

TEST_F(ScreenshotFolder, TwoShotsInOneFrameLeaveTheCameraOnTheScreen) {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  Camera* camera = camObj->AddBehaviour<Camera>();
  auto* shots = SceneObject::Create("shots")->AddBehaviour<Screenshotter>();
  shots->renderTexture = std::make_shared<RenderTarget>(8, 8);
  shots->TakeScreenshot();
  // Asked for before the first shot is finished. If this request took the first one's picture for
  // the camera's normal target, restoring it would leave the camera off the screen.
  shots->TakeScreenshot();
  engine.Frame(0.02f);
  EXPECT_EQ(shots->counter, 2);
  EXPECT_EQ(camera->targetTexture, nullptr);
  for (const char* name : {"screenshot0000.png", "screenshot0001.png"})
    EXPECT_TRUE(std::filesystem::exists(dir / "Assets" / "Resources" / name)) << name;
}

TEST_F(ScreenshotFolder, FailedWriteNamesPathAndReasonAndCountingGoesOn) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this pointer type, so the folder is passed in as an
    // argument.
    void (*spoil)(const std::filesystem::path& dir);
    const char* reason;
  };
  const Case cases[] = {
      {"no folder", [](const std::filesystem::path& d) { std::filesystem::remove_all(d / "Assets"); },
       "No such file or directory"},
      {"a folder in the file's place",
       [](const std::filesystem::path& d) {
         // Makes the picture's own name a folder with another inside, so it cannot be opened as a
         // file for writing.
         std::filesystem::create_directories(d / "Assets" / "Resources" / "screenshot0000.png" / "x");
       },
       "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the folders before spoiling them, so each row starts from the same state whatever
    // the last one removed.
    std::filesystem::remove_all(dir / "Assets");
    std::filesystem::create_directories(dir / "Assets" / "Resources");
    c.spoil(dir);
    SceneObject* obj = SceneObject::Create("shots");
    // A new screenshotter counts from 0 again, so both rows aim at screenshot0000.png.
    auto* shots = obj->AddBehaviour<Screenshotter>();
    shots->renderTexture = std::make_shared<RenderTarget>(4, 4);
    LogCapture log;
    shots->TakeScreenshot();
    EXPECT_EQ(shots->counter, 0);  // written at the end of the frame
    engine.Frame(0.02f);
    // A failed write still uses up its number, so the next shot would go to screenshot0001.png.
    EXPECT_EQ(shots->counter, 1);
    EXPECT_EQ(log.Count("Screenshot saved."), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().level, LogLevel::Error);
    EXPECT_NE(log.lines().front().text.find("Assets/Resources/screenshot0000.png"), std::string::npos);
    EXPECT_NE(log.lines().front().text.find(c.reason), std::string::npos) << log.lines().front().text;
    // Destroying the object and running a frame clears this row's screenshotter out before the
    // next row adds its own.
    SceneObject::Destroy(obj);
    engine.Frame(0.02f);
  }
}

}  // namespace
}  // namespace cmtest
