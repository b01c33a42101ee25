// The render list, built headless: what each camera draws, in which order, and the canvas quads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetInput.h"
#include "tests/support/Boxes.h"

using namespace cm;

namespace {

using Names = std::vector<std::string>;

// The smallest mesh that can draw. One corner lies on the object's origin, and tests that only
// look at names and depths need no more shape than this.
std::shared_ptr<Mesh> Triangle() {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m->triangles = {0, 1, 2};
  return m;
}

// Each component is checked with EXPECT, so one failure still reports the others; the text in
// where tells which point of a test was wrong.
void ExpectNear(Vector3 got, Vector3 want, const std::string& where) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << where;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << where;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << where;
}

void ExpectColor(Color got, Color want, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, 1e-4f) << where;
  EXPECT_NEAR(got.g, want.g, 1e-4f) << where;
  EXPECT_NEAR(got.b, want.b, 1e-4f) << where;
  EXPECT_NEAR(got.a, want.a, 1e-4f) << where;
}

// Shared ground for the tests: a fresh engine and render list for each, with helpers that fill the
// scene and build a pass. Screen size, RenderSettings and WidgetInput are static and outlive a
// test, so what one test changes there must be put back before the next; a new static setting used
// in a test needs the same care.
class RenderListTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    // Also reset before the test, so a value left by some other fixture in the same process cannot
    // change the passes.
    RenderSettings::wireframe = false;
  }
  void TearDown() override {
    RenderSettings::wireframe = false;
    // The dropdown test leaves its list open; input state is cleared here so that nothing of it
    // reaches the next test.
    WidgetInput::Reset();
  }

  /// A camera at `at` looking along +z.
  Camera* MakeCamera(const std::string& name, Vector3 at = Vector3(), bool main = true) {
    SceneObject* o = SceneObject::Create(name);
    // The tag is what Camera::main() looks for. Extra cameras pass main = false, so that the one
    // under test as main stays unambiguous.
    if (main) o->tag = "MainCamera";
    o->transform()->setPosition(at);
    return o->AddBehaviour<Camera>();
  }
  /// A triangle mesh renderer; its material (when a shader is given) is named after the object.
  MeshDrawer* MakeMesh(const std::string& name, Vector3 at, const char* shader = "Lit", float alpha = 1,
                         int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->layer = layer;
    o->transform()->setPosition(at);
    o->AddBehaviour<MeshHolder>()->setMesh(Triangle());
    auto* r = o->AddBehaviour<MeshDrawer>();
    // A null shader leaves the renderer without a material, which the list must still draw;
    // NamesOf shows such an item as "(default)".
    if (shader) {
      auto m = std::make_shared<Material>(shader);
      m->name = name;
      m->setColor(Color(1, 1, 1, alpha));
      r->setMaterial(m);
    }
    return r;
  }
  // Turns a draw list into names in drawing order, so one comparison checks both which objects are
  // drawn and their order.
  static Names NamesOf(const std::vector<MeshDraw>& items) {
    Names n;
    for (const MeshDraw& d : items) n.push_back(d.material ? d.material->name : "(default)");
    return n;
  }
  // Gathering comes first because BuildCamera picks from what was gathered. Tests that build
  // several cameras from one gathering, or change the scene between the two steps, make the calls
  // themselves.
  CameraPass Build(Camera& cam) {
    list.Gather(engine.scene());
    CameraPass pass;
    list.BuildCamera(cam, pass);
    return pass;
  }

  Engine engine;
  RenderList list;
};

TEST_F(RenderListTest, MeshesGoOpaqueInSceneOrderOrTransparentFarToNear) {
  Camera* cam = MakeCamera("Camera");
  struct Case {
    const char* name;
    const char* shader;  // null: no material
    float alpha;
    Vector3 at;
  };
  // The shader alone makes "glass", "sprite" and "behind" see-through, while "Lit" depends on
  // alpha: 0.5 blends, but 0.9995 is close enough to 1 to count as opaque.
  const Case cases[] = {
      {"lit", "Lit", 1, {0, 0, 3}},
      {"faded", "Lit", 0.5f, {0, 0, 6}},
      {"unlit", "Unlit", 1, {0, 0, 8}},
      // Far off to the side but near along the view axis: depth is measured along it.
      {"glass", "Transparent", 1, {20, 0, 5}},
      {"(default)", nullptr, 1, {0, 0, 1}},
      {"sprite", "Sprite", 1, {0, 0, 9}},
      {"nearly opaque", "Lit", 0.9995f, {0, 0, 2}},
      {"behind", "Line", 1, {0, 0, -3}},
      {"dissolve", "Dissolve", 1, {0, 0, 4}},
  };
  // Creation order is the scene order that the opaque list is expected to keep, whatever the
  // depths: 3, 8, 1, 2, 4.
  for (const Case& c : cases) MakeMesh(c.name, c.at, c.shader, c.alpha);
  CameraPass pass = Build(*cam);
  EXPECT_EQ(NamesOf(pass.opaque), (Names{"lit", "unlit", "(default)", "nearly opaque", "dissolve"}));
  // The depths run 9, 6, 5, -3. By straight distance the glass would be about 20.6 away and come
  // first. The mesh behind the camera stays in the list with its negative depth.
  EXPECT_EQ(NamesOf(pass.transparent), (Names{"sprite", "faded", "glass", "behind"}));
  for (size_t i = 1; i < pass.transparent.size(); ++i)
    EXPECT_GE(pass.transparent[i - 1].depth, pass.transparent[i].depth) << i;
  // Each item carries its object's placement.
  ExpectNear(pass.transparent[2].model.MultiplyPoint3x4(Vector3()), Vector3(20, 0, 5), "glass placement");
}

// A see-through symbol on a see-through plate is drawn after the plate when it is sorted nearer,
// even where its own middle lies farther along the view than the plate's (the lower stroke of a
// sign seen from above); unsorted it would go first and the plate would cover it. An opaque
// renderer keeps its place.
TEST_F(RenderListTest, SortNearerMovesASeeThroughRendererLaterOnly) {
  Camera* cam = MakeCamera("Camera");
  MakeMesh("plate", {0, 0, 5}, "Transparent", 1);
  MeshDrawer* stroke = MakeMesh("stroke", {0, 0, 5.2f}, "Transparent", 1);
  MeshDrawer* solid = MakeMesh("solid", {0, 0, 7}, "Lit", 1);
  // Before any shift the stroke at depth 5.2 is farther than the plate at 5, so it is drawn first.
  EXPECT_EQ(NamesOf(Build(*cam).transparent), (Names{"stroke", "plate"}));
  // The shift lowers the stroke's sorting depth to 5.2 - 0.5 = 4.7, which is nearer than the
  // plate's 5 and puts it last.
  stroke->sortNearer = 0.5f;
  solid->sortNearer = 0.5f;
  const CameraPass pass = Build(*cam);
  EXPECT_EQ(NamesOf(pass.transparent), (Names{"plate", "stroke"}));
  EXPECT_EQ(NamesOf(pass.opaque), (Names{"solid"}));
  // The solid mesh has the same shift set, yet its depth stays 7 and not 6.5.
  EXPECT_FLOAT_EQ(pass.opaque[0].depth, 7);
}

// A mesh whose material asks for a contact shadow gets a ground quad under it, drawn with the
// scene's shadow material among the see-through meshes: on the ground the material's drop below
// the object's origin, as wide as the mesh's two most level axes and a little more, whichever way
// the mesh is turned. A mesh without the flag, or a scene without a shadow material, gets none. A
// dissolving piece blends; a whole one does not.
TEST_F(RenderListTest, ContactShadowsLieOnTheGroundUnderTheirMeshAndDissolvingPiecesBlend) {
  Camera* cam = MakeCamera("Camera");
  auto shadow = std::make_shared<Material>("Transparent");
  shadow->name = "ContactShadow";
  RenderSettings::contactShadow = shadow;
  struct Case {
    const char* name;
    Vector3 euler;
  };
  for (const Case& c : {Case{"upright", {0, 0, 0}}, Case{"on its side", {90, 0, 0}}, Case{"on its side, turned", {90, 90, 0}}}) {
    SCOPED_TRACE(c.name);
    SceneObject* block = SceneObject::Create("block");
    // The height equals the _ShadowDrop set below, so the ground lies at y = 0.6 - 0.6 = 0. The
    // quad is expected 0.012 above that.
    block->transform()->setPosition({1, 0.6f, 5});
    block->transform()->setLocalEulerAngles(c.euler);
    // The long side is the box's own x axis. Turned by 90 degrees about y it points along world z,
    // which is why the footprint's sides are swapped for that case further down.
    block->transform()->setLocalScale({2, 1, 1});
    block->AddBehaviour<MeshHolder>()->setMesh(test::Shared(test::FacetedBox()));
    auto m = std::make_shared<Material>("Lit");
    m->name = "block";
    m->SetFloat("_ContactShadow", 1);
    m->SetFloat("_ShadowDrop", 0.6f);
    block->AddBehaviour<MeshDrawer>()->setMaterial(m);
    // This mesh has no _ContactShadow value. If it got a quad too, the list below would hold two
    // names instead of one.
    MakeMesh("plain", {-2, 0.6f, 5});
    CameraPass pass = Build(*cam);
    ASSERT_EQ(NamesOf(pass.transparent), (Names{"ContactShadow"}));
    const Matrix4x4& q = pass.transparent[0].model;
    ExpectNear(q.MultiplyPoint3x4({0, 0, 0}), Vector3(1, 0.012f, 5), "the quad's middle, on the ground");
    // The quad's corners span the footprint: the two level axes of a 2 x 1 x 1 box, widened.
    Vector3 lo = q.MultiplyPoint3x4({-0.5f, 0, -0.5f}), hi = q.MultiplyPoint3x4({0.5f, 0, 0.5f});
    const float spanX = std::fabs(hi.x - lo.x), spanZ = std::fabs(hi.z - lo.z);
    // Picks the long and the short side by the turn, so the same bounds serve all three cases: the
    // 2 unit side must be widened but stay under 3.5, the 1 unit side under 1.8.
    const float along = c.euler.y == 90 ? spanZ : spanX, across = c.euler.y == 90 ? spanX : spanZ;
    EXPECT_GT(along, 2.0f);
    EXPECT_LT(along, 3.5f);
    EXPECT_GT(across, 1.0f);
    EXPECT_LT(across, 1.8f);
    EXPECT_NEAR(lo.y, hi.y, 1e-4f) << "the quad lies level";
    // The block still asks for a shadow here; only the scene's material is taken away, and it is
    // put back for the next round.
    RenderSettings::contactShadow = nullptr;
    EXPECT_TRUE(Build(*cam).transparent.empty()) << "no shadow material, no shadows";
    RenderSettings::contactShadow = shadow;
    // Each round makes new objects in the same scene. Left visible, this block would add a second
    // shadow to the next round's list.
    block->SetShown(false);
    SceneObject::Find("plain")->SetShown(false);
  }
  // The setting is static and TearDown does not clear it, so without this line later tests would
  // run with a shadow material.
  RenderSettings::contactShadow = nullptr;
  Material whole("Dissolve"), fading("Dissolve");
  // An amount of 1 means whole, so it is not blended; 0.5 is part way through dissolving and is. A
  // material that never set the amount counts as whole.
  whole.SetFloat("_Amount", 1);
  fading.SetFloat("_Amount", 0.5f);
  EXPECT_FALSE(RenderList::Transparent(whole));
  EXPECT_TRUE(RenderList::Transparent(fading));
  EXPECT_FALSE(RenderList::Transparent(Material("Dissolve"))) << "no amount: whole";
}

TEST_F(RenderListTest, OnlyEnabledRenderersWithAMeshDraw) {
  Camera* cam = MakeCamera("Camera");
  MakeMesh("shown", {0, 0, 5});
  MakeMesh("disabled", {0, 0, 5})->setEnabled(false);
  MakeMesh("inactive", {0, 0, 5})->sceneObject()->SetShown(false);
  // Here the holder stays but has no mesh, while the next object has no holder at all. Both must
  // be passed over without a draw.
  MakeMesh("no mesh", {0, 0, 5})->sceneObject()->GetBehaviour<MeshHolder>()->commonMesh = nullptr;
  SceneObject* bare = SceneObject::Create("no filter");
  bare->AddBehaviour<MeshDrawer>();
  MeshDrawer* late = MakeMesh("switched off after gathering", {0, 0, 5});
  // The two steps are called apart so the renderer can change in between. It is in the gathered
  // list already, so BuildCamera has to check again that it is enabled.
  list.Gather(engine.scene());
  // A camera's draw callbacks run between the gathering and its pass.
  late->setEnabled(false);
  CameraPass pass;
  list.BuildCamera(*cam, pass);
  EXPECT_EQ(NamesOf(pass.opaque), Names{"shown"});
  EXPECT_TRUE(pass.transparent.empty());
}

TEST_F(RenderListTest, EachCameraDrawsTheLayersOnItsCullingMask) {
  Camera* main = MakeCamera("Main");
  // One bit per layer: this mask holds every layer but 8, and the other camera's holds only 8 and
  // 31. Layer 31 uses the top bit of the mask and is drawn by both.
  main->cullingMask = ~(1 << 8);
  Camera* mini = MakeCamera("Mini", Vector3(), false);
  mini->cullingMask = (1 << 8) | (1 << 31);
  MakeMesh("layer 0", {0, 0, 5}, "Lit", 1, 0);
  MakeMesh("layer 8", {0, 0, 5}, "Lit", 1, 8);
  MakeMesh("layer 31", {0, 0, 5}, "Lit", 1, 31);
  MakeMesh("layer 8 glass", {0, 0, 5}, "Transparent", 1, 8);
  SceneObject* line = SceneObject::Create("line");
  line->layer = 8;
  line->AddBehaviour<LineRenderer>()->SetPositions({{0, 0, 5}, {1, 0, 5}});
  SceneObject* sprite = SceneObject::Create("sprite");
  sprite->layer = 8;
  sprite->AddBehaviour<SpriteDrawer>()->sprite = Sprite::Create(Texture::Create(4, 4));

  // One gathering serves both cameras, so building the first pass must not use up or filter what
  // the second one reads.
  list.Gather(engine.scene());
  CameraPass a, b;
  list.BuildCamera(*main, a);
  list.BuildCamera(*mini, b);
  EXPECT_EQ(NamesOf(a.opaque), (Names{"layer 0", "layer 31"}));
  EXPECT_TRUE(a.transparent.empty());
  EXPECT_TRUE(a.ribbons.empty());
  EXPECT_TRUE(a.sprites.empty());
  EXPECT_EQ(NamesOf(b.opaque), (Names{"layer 8", "layer 31"}));
  EXPECT_EQ(NamesOf(b.transparent), Names{"layer 8 glass"});
  // Two points make one segment, and a segment is a quad of two triangles: 6 vertices. The
  // sprite's quad has 6 as well.
  EXPECT_EQ(b.ribbons.size(), 6u);
  ASSERT_EQ(b.sprites.size(), 1u);
  EXPECT_EQ(b.sprites[0].vertices.size(), 6u);
  EXPECT_EQ(a.camera, main);
  EXPECT_EQ(b.camera, mini);
}

TEST_F(RenderListTest, APassKnowsItsTargetViewportClearAndBackdrop) {
  Camera* main = MakeCamera("Main");
  // The rectangle is in fractions of the screen: x 0.5 * 1080 = 540, y 0.25 * 1920 = 480, width
  // 540, height 0.5 * 1920 = 960.
  main->rect = {0.5f, 0.25f, 0.5f, 0.5f};
  main->clearFlags = CameraClearFlags::Depth;
  Camera* side = MakeCamera("Side", Vector3(), false);
  side->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
  Camera* offscreen = MakeCamera("Offscreen", Vector3(), false);
  offscreen->targetTexture = std::make_shared<RenderTarget>(64, 32);
  offscreen->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // a target is drawn whole
  ASSERT_EQ(Camera::main(), main);
  list.Gather(engine.scene());
  // The switch is on only while the main pass is built. The passes record it at that moment, so m
  // keeps true after it is turned off and the other two have false.
  RenderSettings::wireframe = true;
  CameraPass m, s, o;
  list.BuildCamera(*main, m);
  RenderSettings::wireframe = false;
  list.BuildCamera(*side, s);
  list.BuildCamera(*offscreen, o);

  struct Expect {
    const char* what;
    const CameraPass& pass;
    PixelRect viewport;
    bool scissor, backdrop, wireframe, target;
  };
  // Only the main camera's pass has the backdrop. The passes drawn to the screen use a scissor;
  // the one with its own target does not and covers all 64 x 32 pixels in spite of its rect.
  const Expect expects[] = {
      {"main", m, {540, 480, 540, 960}, true, true, true, false},
      {"side", s, {0, 0, 1080, 1920}, true, false, false, false},
      {"offscreen", o, {0, 0, 64, 32}, false, false, false, true},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(e.pass.viewport.x, e.viewport.x);
    EXPECT_EQ(e.pass.viewport.y, e.viewport.y);
    EXPECT_EQ(e.pass.viewport.width, e.viewport.width);
    EXPECT_EQ(e.pass.viewport.height, e.viewport.height);
    EXPECT_EQ(e.pass.scissor, e.scissor);
    EXPECT_EQ(e.pass.hasBackdrop, e.backdrop);
    EXPECT_EQ(e.pass.wireframe, e.wireframe);
    EXPECT_EQ(e.pass.target != nullptr, e.target);
  }
  EXPECT_EQ(m.clear, CameraClearFlags::Depth);
  ExpectColor(s.background, Color(0.1f, 0.2f, 0.3f, 1), "side background");
}

TEST_F(RenderListTest, LinesBecomeRibbonsFacingTheCamera) {
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    bool loop;
    size_t vertices;
  };
  // Each segment gives 6 vertices. Closing the loop adds a segment from the last point back to the
  // first, so three points make 18 instead of 12, and a single point makes none.
  const Case cases[] = {
      {"one point", {{0, 0, 10}}, false, 0},
      {"one segment", {{-1, 0, 10}, {1, 0, 10}}, false, 6},
      {"two segments", {{-1, 0, 10}, {1, 0, 10}, {1, 2, 10}}, false, 12},
      {"closed triangle", {{-1, 0, 10}, {1, 0, 10}, {1, 2, 10}}, true, 18},
  };
  for (bool ortho : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (ortho ? ", orthographic" : ", perspective"));
      Camera* cam = MakeCamera("Camera", {0, 0, -2});
      cam->orthographic = ortho;
      SceneObject* line = SceneObject::Create("line");
      auto* lr = line->AddBehaviour<LineRenderer>();
      lr->SetPositions(c.points);
      lr->loop = c.loop;
      lr->startWidth = 0.2f;
      lr->endWidth = 0.6f;
      lr->startColor = Color(1, 0, 0, 1);
      lr->endColor = Color(0, 0, 1, 1);
      auto tint = std::make_shared<Material>("Line");
      tint->setColor(Color(1, 1, 1, 0.5f));
      lr->setMaterial(tint);
      CameraPass pass;
      list.Gather(engine.scene());
      list.BuildCamera(*cam, pass);
      ASSERT_EQ(pass.ribbons.size(), c.vertices);
      const size_t segs = c.vertices / 6;
      std::vector<Vector3> pts = c.points;
      // Repeats the first point at the end, so that the closing segment can be checked like the
      // others as pts[i] to pts[i + 1].
      if (c.loop) pts.push_back(pts.front());
      for (size_t i = 0; i < segs; ++i) {
        const Vector3 a = pts[i], b = pts[i + 1];
        const FlatVertex* v = &pass.ribbons[i * 6];
        // The first corner sits half the width off the segment's start, across the segment and
        // across the line of sight.
        const Vector3 off = v[0].pos - a;
        // Width and colour run along the line by segment count, not by length. The second of two
        // segments starts at t0 = 0.5, where the width is 0.4 and the corner sits 0.2 from the
        // line.
        const float t0 = static_cast<float>(i) / segs;
        EXPECT_NEAR(off.magnitude(), Scalar::Lerp(0.2f, 0.6f, t0) * 0.5f, 1e-4f) << i;
        EXPECT_NEAR(Vector3::Dot(off, b - a), 0, 1e-4f) << i;
        // An orthographic camera sees everything along its forward axis, while for a perspective
        // one the line of sight runs from the camera to the segment's middle and differs from
        // segment to segment.
        const Vector3 sight = ortho ? cam->transform()->forward() : (a + b) * 0.5f - cam->transform()->position();
        EXPECT_NEAR(Vector3::Dot(off, sight), 0, 1e-4f) << i;
        // Vertices 1 and 2 are mirror images about the end point, so the ribbon is centred on the
        // line there too.
        ExpectNear(v[2].pos - b, -(v[1].pos - b), "the end corners straddle the segment's end");
        ExpectColor(v[0].color, Color::Lerp(Color(1, 0, 0, 1), Color(0, 0, 1, 1), t0) * Color(1, 1, 1, 0.5f),
                    "start colour, tinted");
      }
      // Four from the back is vertex 2 of the last segment, an end corner: for 12 vertices, index
      // 8 = 6 + 2. The guard matters because with no vertices the unsigned subtraction would wrap
      // around.
      if (segs) ExpectColor(pass.ribbons[pass.ribbons.size() - 4].color, Color(0, 0, 1, 0.5f), "end colour, tinted");
      // Both objects go at once, not at a later frame, since the next case gathers from the same
      // scene straight away and would count this line's ribbon as well.
      engine.scene().DestroyImmediate(cam->sceneObject());
      engine.scene().DestroyImmediate(line);
    }
  }
}

TEST_F(RenderListTest, LocalSpaceLinesFollowTheirObject) {
  Camera* cam = MakeCamera("Camera");
  SceneObject* o = SceneObject::Create("line");
  o->transform()->setPosition({0, 3, 5});
  auto* lr = o->AddBehaviour<LineRenderer>();
  // The points are now offsets from the object: (-1, 0, 0) on an object at (0, 3, 5) must come out
  // at (-1, 3, 5).
  lr->useWorldSpace = false;
  lr->SetPositions({{-1, 0, 0}, {1, 0, 0}});
  CameraPass pass = Build(*cam);
  ASSERT_EQ(pass.ribbons.size(), 6u);
  // Corners 0 and 3 straddle the start, 1 and 2 the end.
  ExpectNear((pass.ribbons[0].pos + pass.ribbons[5].pos) * 0.5f, {-1, 3, 5}, "start");
  // The six vertices are two triangles, so the quad's fourth corner is stored at index 5, beside
  // the start corner at 0. The mean of two straddling corners is the point on the line itself.
  ExpectNear((pass.ribbons[1].pos + pass.ribbons[2].pos) * 0.5f, {1, 3, 5}, "end");
}

TEST_F(RenderListTest, SpritesAreQuadsBatchedByTexture) {
  Camera* cam = MakeCamera("Camera");
  auto texA = Texture::Create(200, 100);
  auto texB = Texture::Create(8, 8);
  auto add = [](const std::string& name, std::shared_ptr<Sprite> sp, Vector3 at) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->setPosition(at);
    o->transform()->setLocalScale({2, 2, 1});
    auto* sr = o->AddBehaviour<SpriteDrawer>();
    sr->sprite = std::move(sp);
    return sr;
  };
  SpriteDrawer* first = add("a1", Sprite::Create(texA), {0, 0, 5});
  first->color = Color(1, 0.5f, 0.25f, 1);
  add("a2", Sprite::Create(texA), {0, 0, 6})->flipX = true;
  add("none", nullptr, {0, 0, 6});
  add("b", Sprite::Create(texB), {0, 0, 7});
  add("a3", Sprite::Create(texA), {0, 0, 8});
  CameraPass pass = Build(*cam);
  // Neighbours with the same texture share a batch: a1 and a2 make 12 vertices. The sprite drawer
  // without a picture adds nothing, and a3 opens a third batch although texA was used before,
  // because joining the first would draw it ahead of b.
  ASSERT_EQ(pass.sprites.size(), 3u);
  EXPECT_EQ(pass.sprites[0].texture, texA);
  EXPECT_EQ(pass.sprites[0].vertices.size(), 12u);
  EXPECT_EQ(pass.sprites[1].texture, texB);
  EXPECT_EQ(pass.sprites[2].texture, texA);
  // 200 x 100 pixels at 100 per unit, centred, scaled by 2: 4 x 2 units.
  const auto& v = pass.sprites[0].vertices;
  ExpectNear(v[0].pos, {-2, -1, 5}, "bottom left");
  ExpectNear(v[1].pos, {2, -1, 5}, "bottom right");
  ExpectNear(v[2].pos, {2, 1, 5}, "top right");
  ExpectNear(v[5].pos, {-2, 1, 5}, "top left");
  EXPECT_FLOAT_EQ(v[0].uv.x, 0);
  EXPECT_FLOAT_EQ(v[2].uv.x, 1);
  ExpectColor(v[0].color, Color(1, 0.5f, 0.25f, 1), "tint");
  // Flipped: the picture's left edge is drawn on the right.
  ExpectNear(v[6].pos, {2, -1, 6}, "flipped bottom left");
  // Vertex 6 is the first corner of the second quad. It still carries u = 0, but the flip has
  // moved it from x = -2 to x = 2.
  EXPECT_FLOAT_EQ(v[6].uv.x, 0);
}

// A canvas at 1080 x 1920 draws in screen pixels.
class CanvasListTest : public RenderListTest {
 protected:
  // Anchors and pivot sit at the parent's bottom left corner, so the offsets are plain distances
  // from there: {10, 10, 100, 50} spans (10, 10) to (110, 60).
  Image* Box(LayoutRect* parent, Rect r, Color c) {
    LayoutRect* rt = LayoutRect::Create("box", parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->offsetMin = {r.x, r.y};
    rt->offsetMax = {r.x + r.width, r.y + r.height};
    auto* img = rt->sceneObject()->AddBehaviour<Image>();
    img->color = c;
    return img;
  }
  // Takes the first vertex of every six, giving one colour per quad across all batches; a test can
  // then check the drawing order without knowing how the quads were batched.
  static std::vector<Color> ColoursOf(const std::vector<QuadBatch>& batches) {
    std::vector<Color> out;
    for (const QuadBatch& b : batches)
      for (size_t i = 0; i < b.vertices.size(); i += 6) out.push_back(b.vertices[i].color);
    return out;
  }
};

TEST_F(CanvasListTest, CanvasesSplitIntoBackdropAndOverlayInSortingOrder) {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), grey(0.5f, 0.5f, 0.5f, 1);
  Canvas* front = Canvas::Create("Front");
  // The front canvas is created first but has the highest order, so creation order alone would
  // draw red before green and fail the check.
  front->sortingOrder = 2;
  Canvas* middle = Canvas::Create("Middle");
  Canvas* back = Canvas::Create("Back");
  back->sortingOrder = -1;
  Box(front->rectTransform(), {10, 10, 100, 50}, red);
  Box(middle->rectTransform(), {0, 0, 20, 20}, green);
  Box(middle->rectTransform(), {0, 0, 20, 20}, Color(1, 1, 1, 0));           // invisible
  Box(middle->rectTransform(), {0, 0, 0, 20}, Color(1, 1, 1, 1));            // no area
  Box(middle->rectTransform(), {0, 0, 20, 20}, grey)->sceneObject()->SetShown(false);
  Box(back->rectTransform(), {0, 0, 1080, 1920}, blue);

  std::vector<QuadBatch> backdrop, overlay;
  // With true the call returns the canvas of negative sorting order, with false those of order 0
  // and 2, so no canvas appears in both lists.
  RenderList::BuildCanvases(true, backdrop);
  RenderList::BuildCanvases(false, overlay);
  // The ASSERT leaves only this lambda when the counts differ, which keeps the loop from reading
  // past the shorter list.
  auto same = [](const std::vector<Color>& got, const std::vector<Color>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ExpectColor(got[i], want[i], "quad " + std::to_string(i));
  };
  same(ColoursOf(backdrop), {blue});
  same(ColoursOf(overlay), {green, red});
  // Untextured images share one batch; the red box lands where its rectangle is.
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(overlay[0].texture, nullptr);
  const auto& v = overlay[0].vertices;
  // Green's quad takes vertices 0 to 5, so red starts at 6, and its top right corner is 6 + 2 = 8.
  ExpectNear(v[6].pos, {10, 10, 0}, "red bottom left");
  ExpectNear(v[8].pos, {110, 60, 0}, "red top right");
}

TEST_F(CanvasListTest, AFilledImageCutsItsPictureInsteadOfSqueezingIt) {
  Canvas* c = Canvas::Create();
  Image* bar = Box(c->rectTransform(), {100, 100, 400, 40}, Color::white());
  bar->sprite = Sprite::Create(Texture::Create(16, 4));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // A quarter of the 400 pixel width is 100, so the bar ends at x = 200. Its u coordinate must
  // stop at 0.25 too; running on to 1 would squeeze the whole picture into that strip.
  bar->fillAmount = 0.25f;
  std::vector<QuadBatch> out;
  RenderList::BuildCanvases(false, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].texture, bar->sprite->texture);
  const auto& v = out[0].vertices;
  ExpectNear(v[0].pos, {100, 100, 0}, "bottom left");
  ExpectNear(v[2].pos, {200, 140, 0}, "top right: a quarter of the width");
  EXPECT_NEAR(v[0].uv.x, 0, 1e-5f);
  EXPECT_NEAR(v[2].uv.x, 0.25f, 1e-5f);
  EXPECT_NEAR(v[2].uv.y, 1, 1e-5f);
}

TEST_F(CanvasListTest, TextDrawsFromTheFontAtlasAndOpenListsGoOnTop) {
  const auto& font = Font::Default();
  // The glyph checks need real font data, so the test is skipped where none could be loaded
  // instead of failing.
  if (!font || font->empty()) GTEST_SKIP() << "no default font on this machine";
  Canvas* top = Canvas::Create("Top");
  top->sortingOrder = 5;
  Canvas* low = Canvas::Create("Low");
  Image* picker = Box(low->rectTransform(), {100, 1000, 300, 80}, Color(0, 1, 0, 1));
  auto* dd = picker->sceneObject()->AddBehaviour<Dropdown>();
  dd->AddOptions({"one", "two"});
  // Options count from 0, so this chooses "two", the row expected to be highlighted below.
  dd->SetValueWithoutNotify(1);
  dd->Show();
  Image* label = Box(top->rectTransform(), {0, 0, 400, 100}, Color(1, 0, 0, 1));
  auto* text = label->sceneObject()->AddBehaviour<Text>();
  text->text = "Hi";
  text->fontSize = 40;
  std::vector<QuadBatch> out;
  RenderList::BuildCanvases(false, out);
  // Low's picker, Top's label box, the label's glyphs, then the open list: per option a row and
  // its glyphs.
  ASSERT_GE(out.size(), 3u);
  // The picker and the label box come from different canvases but are both untextured and follow
  // each other, so they share the first batch. The glyphs need the atlas and start the next one.
  EXPECT_EQ(out[0].texture, nullptr);
  EXPECT_EQ(out[0].vertices.size(), 12u);  // the picker and the label box
  EXPECT_EQ(out[1].texture, font->atlas());
  EXPECT_EQ(out[1].vertices.size(), 12u);  // "Hi"
  ExpectColor(out[1].vertices[0].color, text->color, "glyph colour");
  std::vector<Color> rows;
  // The first two batches are the picker with the label, and "Hi". After them each untextured
  // batch is one row, because the glyphs of an option come between its row and the next.
  for (size_t i = 2; i < out.size(); ++i)
    if (!out[i].texture) rows.push_back(out[i].vertices[0].color);
  // The list belongs to the canvas of order 0, yet its rows come after the text on the canvas of
  // order 5.
  ASSERT_EQ(rows.size(), 2u);
  ExpectColor(rows[0], Color::white(), "first option");
  ExpectColor(rows[1], Color(0.85f, 0.9f, 1.0f), "the chosen option is highlighted");
  // The rows hang below the picker, one height each.
  ExpectNear(out[2].vertices[0].pos, {100, 920, 0}, "first row");
}

}  // namespace
