// Draws known scenes in a real window (under Xvfb) and checks the pixels read back.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/support/Boxes.h"

using namespace cm;

namespace {
std::shared_ptr<Mesh> Cube() { return test::Shared(test::FacetedBox()); }

Color PixelAt(const Texture& t, int x, int y) { return t.GetPixel(x, y); }

void ExpectColor(Color got, Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.03f) << where;
  EXPECT_NEAR(got.g, want.g, 0.03f) << where;
  EXPECT_NEAR(got.b, want.b, 0.03f) << where;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowOptions o;
    o.width = 270;
    o.height = 480;
    o.vsync = false;
    ASSERT_TRUE(window.Open(o, error)) << error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    engine.AddSystem(&renderer);
  }
  void TearDown() override { engine.RemoveSystem(&renderer); }
  Camera* MakeCamera(Color bg) {
    SceneObject* c = SceneObject::Create("Main Camera");
    c->tag = "MainCamera";
    Camera* cam = c->AddBehaviour<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = bg;
    c->transform()->setPosition({0, 0, -5});
    return cam;
  }
  Engine engine;
  SdlWindow window;
  GlRenderer renderer;
};
}  // namespace

TEST_F(WindowTest, UnlitBlockSilhouetteOverTheBackground) {
  MakeCamera(Color(0.2f, 0.4f, 0.6f));
  SceneObject* block = SceneObject::Create("block");
  block->AddBehaviour<MeshHolder>()->setMesh(Cube());
  auto mat = std::make_shared<Material>("Unlit");
  mat->setColor(Color(1, 0, 0));
  block->AddBehaviour<MeshDrawer>()->setMaterial(mat);
  window.PumpEvents();
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  int w = shot->width(), h = shot->height();
  ASSERT_EQ(w, Screen::width());
  ExpectColor(PixelAt(*shot, w / 2, h / 2), Color(1, 0, 0), "centre: the block");
  ExpectColor(PixelAt(*shot, 2, 2), Color(0.2f, 0.4f, 0.6f), "corner: background");
  // The cube at distance 4.5 (its front face) under a 60-degree view spans 2*tan(30)*4.5 = 5.2
  // units of height: one unit is h/5.2 pixels, so its half-width is 0.5*h/5.2.
  int half = static_cast<int>(0.5f * h / 5.196f);
  ExpectColor(PixelAt(*shot, w / 2 + half - 3, h / 2), Color(1, 0, 0), "just inside the right edge");
  ExpectColor(PixelAt(*shot, w / 2 + half + 3, h / 2), Color(0.2f, 0.4f, 0.6f), "just outside the right edge");
  // A block moved up shows up higher in the picture (rows read bottom-up).
  block->transform()->setPosition({0, 1.5f, 0});
  engine.Frame(1.0f / 60);
  shot = renderer.ReadScreen();
  ExpectColor(PixelAt(*shot, w / 2, h / 2 + static_cast<int>(1.5f * h / 4.2f)), Color(1, 0, 0), "raised block");
  ExpectColor(PixelAt(*shot, w / 2, h / 2 - half - 10), Color(0.2f, 0.4f, 0.6f), "below the raised block");
}

TEST_F(WindowTest, InterfaceImageRowsKeepTheirOrder) {
  MakeCamera(Color(0, 0, 0));
  // A two-row texture: bottom row green, top row blue, stretched over the whole screen.
  auto tex = Texture::Create(1, 2);
  tex->SetPixel(0, 0, Color(0, 1, 0));
  tex->SetPixel(0, 1, Color(0, 0, 1));
  tex->Apply();
  Canvas* canvas = Canvas::Create();
  LayoutRect* rt = LayoutRect::Create("bg", canvas->rectTransform());
  rt->Stretch();
  Image* img = rt->sceneObject()->AddBehaviour<Image>();
  img->sprite = Sprite::Create(tex);
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  int w = shot->width(), h = shot->height();
  ExpectColor(PixelAt(*shot, w / 2, h / 10), Color(0, 1, 0), "bottom rows");
  ExpectColor(PixelAt(*shot, w / 2, h - h / 10), Color(0, 0, 1), "top rows");
  // Half filled horizontally: the right half shows the camera's background.
  img->type = Image::Type::Filled;
  img->fillAmount = 0.5f;
  engine.Frame(1.0f / 60);
  shot = renderer.ReadScreen();
  ExpectColor(PixelAt(*shot, w / 4, h / 10), Color(0, 1, 0), "filled half");
  ExpectColor(PixelAt(*shot, 3 * w / 4, h / 10), Color(0, 0, 0), "empty half");
  // The PNG encoder flips rows: its first row is the picture's top.
  auto png = ImageConversion::EncodeToPNG(*shot);
  auto back = ImageConversion::DecodePNG(png);
  ASSERT_TRUE(back);
  ExpectColor(back->GetPixel(w / 4, h - h / 10), Color(0, 0, 1), "decoded top");
}

TEST_F(WindowTest, BackdropCanvasStaysBehindTheScene) {
  MakeCamera(Color(0, 0, 0));
  SceneObject* block = SceneObject::Create("block");
  block->AddBehaviour<MeshHolder>()->setMesh(Cube());
  auto mat = std::make_shared<Material>("Unlit");
  mat->setColor(Color(1, 0, 0));
  block->AddBehaviour<MeshDrawer>()->setMaterial(mat);
  Canvas* back = Canvas::Create("BackgroundCanvas");
  back->sortingOrder = -10;
  LayoutRect* rt = LayoutRect::Create("bg", back->rectTransform());
  rt->Stretch();
  rt->sceneObject()->AddBehaviour<Image>()->color = Color(0, 1, 0);
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  ExpectColor(shot->GetPixel(shot->width() / 2, shot->height() / 2), Color(1, 0, 0), "the block in front");
  ExpectColor(shot->GetPixel(3, 3), Color(0, 1, 0), "the backdrop around it");
}

// The result screen switches the main camera off: the backdrop must still show under the
// interface, not the black of the bare clear.
TEST_F(WindowTest, BackdropCanvasShowsWithTheMainCameraOff) {
  Camera* cam = MakeCamera(Color(0, 0, 0));
  Canvas* back = Canvas::Create("BackgroundCanvas");
  back->sortingOrder = -10;
  LayoutRect* rt = LayoutRect::Create("bg", back->rectTransform());
  rt->Stretch();
  rt->sceneObject()->AddBehaviour<Image>()->color = Color(0, 1, 0);
  cam->sceneObject()->SetShown(false);
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  ExpectColor(shot->GetPixel(shot->width() / 2, shot->height() / 2), Color(0, 1, 0), "the backdrop alone");
}

TEST_F(WindowTest, LinesAndRenderTargets) {
  Camera* cam = MakeCamera(Color(0, 0, 0));
  SceneObject* line = SceneObject::Create("line");
  LineRenderer* lr = line->AddBehaviour<LineRenderer>();
  lr->SetPositions({{-10, 0, 0}, {10, 0, 0}});
  lr->setWidth(0.2f);
  lr->startColor = lr->endColor = Color(1, 1, 0);
  auto rt = std::make_shared<RenderTarget>(64, 64);
  cam->targetTexture = rt;
  engine.Frame(1.0f / 60);
  auto pixels = rt->ReadPixels();
  ExpectColor(pixels->GetPixel(32, 32), Color(1, 1, 0), "line across the middle");
  ExpectColor(pixels->GetPixel(32, 5), Color(0, 0, 0), "below the line");
}

namespace {
SceneObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  SceneObject* o = SceneObject::Create(name);
  o->AddBehaviour<MeshHolder>()->setMesh(std::move(mesh));
  o->AddBehaviour<MeshDrawer>()->setMaterial(std::move(mat));
  return o;
}
std::shared_ptr<Material> Flat(const char* shader, Color c) {
  auto m = std::make_shared<Material>(shader);
  m->setColor(c);
  return m;
}
Color ScreenPixel(const Texture& t, Vector3 s) { return t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)); }
}  // namespace

// A block whose material asks for a contact shadow darkens the floor right beside its foot; the
// floor further out and under a block without it stays as it is.
TEST_F(WindowTest, ContactShadowDarkensTheFloorUnderTheBlock) {
  Camera* cam = MakeCamera(Color(0.2f, 0.4f, 0.6f));
  cam->transform()->setPosition({0, 3, -4});
  cam->transform()->setLocalEulerAngles({35, 0, 0});
  SceneObject* floor = Solid("floor", Cube(), Flat("Unlit", Color(1, 1, 1)));
  floor->transform()->setLocalScale({12, 0.1f, 12});
  floor->transform()->setPosition({0, -0.55f, 0});
  auto blockMat = Flat("Unlit", Color(1, 0, 0));
  blockMat->SetFloat("_ContactShadow", 1);
  blockMat->SetFloat("_ShadowDrop", 0.5f);  // the floor's top lies half a unit below its centre
  Solid("block", Cube(), blockMat);
  auto plainMat = Flat("Unlit", Color(1, 0, 0));
  Solid("plain", Cube(), plainMat)->transform()->setPosition({-3, 0, 0});
  RenderSettings::contactShadow = Flat("Transparent", Color(0, 0, 0, 0.5f));
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  RenderSettings::contactShadow = nullptr;
  const Color beside = ScreenPixel(*shot, cam->WorldToScreen({0.62f, -0.5f, 0}));
  const Color away = ScreenPixel(*shot, cam->WorldToScreen({2.0f, -0.5f, 0}));
  const Color besidePlain = ScreenPixel(*shot, cam->WorldToScreen({-3 + 0.62f, -0.5f, 0}));
  ExpectColor(away, Color(1, 1, 1), "the floor away from the block");
  ExpectColor(besidePlain, Color(1, 1, 1), "the floor beside a block without a shadow");
  ExpectColor(beside, Color(0.5f, 0.5f, 0.5f), "the floor in the block's shadow");
}

// A dissolving piece: whole at "_Amount" 1, eaten in part in between, and what is left fades so
// the background shows through it; gone at 0.
TEST_F(WindowTest, DissolveEatsThePieceAwayWithItsAmount) {
  MakeCamera(Color(0, 0, 1));
  auto mat = Flat("Dissolve", Color(1, 0, 0));
  SceneObject* piece = Solid("piece", Cube(), mat);
  piece->transform()->setLocalScale({2, 2, 2});
  float leftBlue = 0;  // the median blue of what is left of the piece
  auto count = [&](float amount) {
    mat->SetFloat("_Amount", amount);
    engine.Frame(1.0f / 60);
    auto shot = renderer.ReadScreen();
    const int cx = shot->width() / 2, cy = shot->height() / 2, r = shot->height() / 8;
    int covered = 0, total = 0;
    std::vector<float> blue;
    for (int y = cy - r; y < cy + r; y += 2)
      for (int x = cx - r; x < cx + r; x += 2, ++total)
        if (const Color c = shot->GetPixel(x, y); c.b < 0.9f) {  // anything over the blue background
          ++covered;
          blue.push_back(c.b);
        }
    std::sort(blue.begin(), blue.end());
    leftBlue = blue.empty() ? 1.0f : blue[blue.size() / 2];
    return static_cast<float>(covered) / total;
  };
  EXPECT_GT(count(1.0f), 0.99f) << "whole";
  EXPECT_LT(leftBlue, 0.05f) << "the whole piece is opaque";
  count(0.3f);
  EXPECT_GT(leftBlue, 0.2f) << "what is left of the piece does not fade";
  const float half = count(0.5f);
  EXPECT_GT(half, 0.1f) << "half dissolved";
  EXPECT_LT(half, 0.9f) << "half dissolved";
  EXPECT_LT(count(0.0f), 0.01f) << "gone";
}

// With multisampling (asked for: the software renderer goes without by default), a slanted edge
// of an unlit block over the background has pixels in between the two colours; drawn without,
// every pixel is one or the other.
TEST_F(WindowTest, MultisampledEdgesBlendIntoTheBackground) {
  renderer.setScreenSamples(4);
  if (renderer.screenSamples() == 0) GTEST_SKIP() << "this GL offers no 4x multisampling";
  MakeCamera(Color(0, 0, 0));
  SceneObject* block = Solid("block", Cube(), Flat("Unlit", Color(1, 1, 1)));
  block->transform()->setLocalEulerAngles({0, 0, 17});
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  int between = 0;
  for (int y = shot->height() / 2 - 30; y < shot->height() / 2 + 30; ++y)
    for (int x = 0; x < shot->width(); ++x)
      if (const float r = shot->GetPixel(x, y).r; r > 0.1f && r < 0.9f) ++between;
  // Two slanted edges cross each of the 60 rows.
  EXPECT_GT(between, 60) << "no blended pixels along the edges";
}
