// Draws known scenes in a real window (under xvfb-run) and checks the pixels read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/ImageConversion.h"
#include "platform/LineRenderer.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/LayoutRect.h"
#include "platform/RenderTexture.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/support/Boxes.h"

using namespace cm;

namespace {
// Opens a small SDL window for each test, attaches a GlRenderer to the engine as a system, builds
// a scene and compares single pixels with expected colours. The picture is drawn during
// engine.Frame, so a test runs a frame before it reads, and runs and reads again after changing
// the scene. Pixel rows count from the bottom. The cases cover a mesh against the background,
// interface images, a canvas behind the scene, and lines drawn into a texture.
std::shared_ptr<Mesh> Cube() { return test::Shared(test::FacetedBox()); }

Color PixelAt(const Texture2D& t, int x, int y) { return t.GetPixel(x, y); }

// The tolerance of 0.03 is between 7 and 8 steps of an 8-bit channel, enough to absorb rounding.
// Alpha is not compared.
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
    // Without vsync, frames do not wait for the display.
    o.vsync = false;
    // A fatal failure in SetUp makes the test framework skip the test body, so no scene is drawn
    // without a window. The renderer comes second because OpenGL calls need the context that
    // belongs to the window.
    ASSERT_TRUE(window.Open(o, error)) << error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    engine.AddSystem(&renderer);
  }
  // The renderer is destroyed before the engine, so the engine has to let go of it first.
  void TearDown() override { engine.RemoveSystem(&renderer); }
  Camera* MakeCamera(Color bg) {
    SceneObject* c = SceneObject::Create("Main Camera");
    c->tag = "MainCamera";
    Camera* cam = c->AddBehaviour<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = bg;
    // Five units in front of the origin, where the scenes sit. The pixel arithmetic in the tests
    // starts from this distance.
    c->transform()->setPosition({0, 0, -5});
    return cam;
  }
  Engine engine;
  SdlWindow window;
  // Declared last and so destroyed first, while the window still exists.
  GlRenderer renderer;
};
}  // namespace

TEST_F(WindowTest, UnlitBlockSilhouetteOverTheBackground) {
  MakeCamera(Color(0.2f, 0.4f, 0.6f));
  SceneObject* block = SceneObject::Create("block");
  block->AddBehaviour<MeshFilter>()->setMesh(Cube());
  // Unlit, so the pixel is the material's own colour and does not depend on lights.
  auto mat = std::make_shared<Material>("Unlit");
  mat->setColor(Color(1, 0, 0));
  block->AddBehaviour<MeshRenderer>()->setMaterial(mat);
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
  // At a height of 480 the raised front face covers about 92 to 184 pixels above the centre, and
  // this probe is 171 above it. With rows read top-down it would hit the background.
  ExpectColor(PixelAt(*shot, w / 2, h / 2 + static_cast<int>(1.5f * h / 4.2f)), Color(1, 0, 0), "raised block");
  ExpectColor(PixelAt(*shot, w / 2, h / 2 - half - 10), Color(0.2f, 0.4f, 0.6f), "below the raised block");
}

TEST_F(WindowTest, InterfaceImageRowsKeepTheirOrder) {
  MakeCamera(Color(0, 0, 0));
  // A two-row texture: bottom row green, top row blue, stretched over the whole screen.
  auto tex = Texture2D::Create(1, 2);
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
  // A tenth of the height from either end stays clear of the middle, where the two stretched rows
  // meet.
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
  // Decoding gives rows from the bottom up again, so blue is still near the top; a flip on just
  // one side would give green here. The probe at a quarter of the width lies in the filled half.
  auto back = ImageConversion::DecodePNG(png);
  ASSERT_TRUE(back);
  ExpectColor(back->GetPixel(w / 4, h - h / 10), Color(0, 0, 1), "decoded top");
}

TEST_F(WindowTest, BackdropCanvasStaysBehindTheScene) {
  MakeCamera(Color(0, 0, 0));
  SceneObject* block = SceneObject::Create("block");
  block->AddBehaviour<MeshFilter>()->setMesh(Cube());
  auto mat = std::make_shared<Material>("Unlit");
  mat->setColor(Color(1, 0, 0));
  block->AddBehaviour<MeshRenderer>()->setMaterial(mat);
  Canvas* back = Canvas::Create("BackgroundCanvas");
  // The negative order is what should put this canvas behind the block; it covers the whole screen
  // and would otherwise hide it.
  back->sortingOrder = -10;
  LayoutRect* rt = LayoutRect::Create("bg", back->rectTransform());
  rt->Stretch();
  rt->sceneObject()->AddBehaviour<Image>()->color = Color(0, 1, 0);
  engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  ExpectColor(shot->GetPixel(shot->width() / 2, shot->height() / 2), Color(1, 0, 0), "the block in front");
  ExpectColor(shot->GetPixel(3, 3), Color(0, 1, 0), "the backdrop around it");
}

TEST_F(WindowTest, LinesAndRenderTextures) {
  Camera* cam = MakeCamera(Color(0, 0, 0));
  SceneObject* line = SceneObject::Create("line");
  LineRenderer* lr = line->AddBehaviour<LineRenderer>();
  // The ends lie far outside the view, so the line crosses the full width of the picture.
  lr->SetPositions({{-10, 0, 0}, {10, 0, 0}});
  lr->setWidth(0.2f);
  lr->startColor = lr->endColor = Color(1, 1, 0);
  auto rt = std::make_shared<RenderTexture>(64, 64);
  // Sends the camera's picture to the texture, which is why the pixels are read from rt and not
  // from the window.
  cam->targetTexture = rt;
  engine.Frame(1.0f / 60);
  auto pixels = rt->ReadPixels();
  // At distance 5 the view is about 5.77 units high, so a width of 0.2 is roughly 2 of the 64
  // rows, around row 32. Row 5 is far below it.
  ExpectColor(pixels->GetPixel(32, 32), Color(1, 1, 0), "line across the middle");
  ExpectColor(pixels->GetPixel(32, 5), Color(0, 0, 0), "below the line");
}
