/*
 * Assembles the viewer: a chooser of objects, a camera orbiting the chosen one, the swipe line
 * that cuts it and a bench that reads out the pieces' volumes. Build calls the helpers in order of
 * need, since the manager, the swipe line and the bench are handed the cameras, widgets and
 * container made before them. The container links the parts: the manager fills it, the camera
 * orbits it and the second piece of a cut goes into it. A mesh file that cannot be read does not
 * stop the build; its error travels as a message to the bench.
 */
#include "content/ViewerScene.h"

#include "content/GameScene.h"

#include <exception>
#include <filesystem>

#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "content/SceneMaterials.h"
#include "content/SoundTable.h"
#include "content/SwipeObject.h"
#include "content/UiKit.h"
#include "motion/DebugLines.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderTarget.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "services/Screenshotter.h"
#include "slicing/MeshSerializer.h"
#include "swipe/MouseSlice.h"
#include "swipe/ScreenLineRenderer.h"
#include "ui/FinalSceneLogic.h"
#include "ui/UIController.h"
#include "viewer/CameraOrbit.h"
#include "viewer/CuttingBench.h"
#include "viewer/DebugDrawView.h"
#include "viewer/DrawBounds.h"
#include "viewer/ObjectManager.h"

namespace cm {

namespace {

// A template of one choosable object: a mesh shown with `mat`, cut by the swipes, boxed by B.
MeshDrawer* Choice(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  // This makes a template, not an object standing in the scene.
  SceneObject* t = engine.templates().Create(name);
  t->tag = "Sliceable";
  t->AddBehaviour<MeshHolder>()->setMesh(std::move(mesh));
  MeshDrawer* r = t->AddBehaviour<MeshDrawer>();
  r->setMaterial(std::move(mat));
  t->AddBehaviour<DrawBounds>();
  engine.templates().Register("Viewer/" + name, t);
  // The drawer stands for the whole template in the list the manager gets.
  return r;
}

}  // namespace

// On failure `error` holds the reason and `mesh` is left as it was, because it is assigned only
// once the whole file has been parsed. On success `error` is not touched.
bool ViewerScene::ReadMeshFile(const std::string& path, Mesh& mesh, std::string& error) {
  std::error_code ec;
  // The overload with an error code does not throw. A path that cannot be examined counts as no
  // folder here, and the read below then reports what is wrong with it.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + " is a folder, not a mesh file";
    return false;
  }
  std::string why;
  auto bytes = Storage::ReadAllBytes(path, &why);
  if (!bytes) {
    // The storage's own reason is preferred; the general text only covers a failure that came
    // without one.
    error = why.empty() ? "cannot read " + path : why;
    return false;
  }
  // The parser reports bad content by throwing; here that becomes an ordinary error, so a wrong
  // file cannot end the program.
  try {
    mesh = MeshSerializer::ReadMesh(*bytes);
  } catch (const std::exception& e) {
    error = "not a mesh file: " + path + ": " + e.what();
    return false;
  }
  // Covers a file with no normals as well as one whose count does not match, such as 0 normals for
  // 8 vertices.
  if (mesh.normals.size() != mesh.vertices.size()) mesh.RecalculateNormals();
  return true;
}

namespace {

// The choices, in drop-down order: the mesh file's object first when it reads (else its error in
// `message`), the game's block, the block cut to each hole's shape, an icosphere.
std::vector<Ref<MeshDrawer>> Choices(Engine& engine, const SceneMaterials& materials, const std::string& meshFile,
                                     std::string& message) {
  auto block = materials.block;
  auto shape = SceneMaterials::Solid("Shape", Color::FromBytes(110, 200, 160));
  auto sphere = SceneMaterials::Solid("Sphere", Color::FromBytes(150, 170, 255));
  std::vector<Ref<MeshDrawer>> objects;
  // An empty path means no file was asked for, which is not an error: `message` stays empty.
  if (!meshFile.empty()) {
    auto mesh = std::make_shared<Mesh>();
    std::string error;
    if (ViewerScene::ReadMeshFile(meshFile, *mesh, error)) {
      objects.push_back(Choice(engine, std::filesystem::path(meshFile).filename().string(), mesh, block));
    } else {
      // Logged at once, and also handed back so that the bench can be given it.
      message = "Viewer: " + error;
      Log::Error(message);
    }
  }
  // Added whether or not the file was read, so the list is never empty and the chooser has
  // something to offer.
  objects.push_back(Choice(engine, "Block", MeshBuilder::Cube(), block));
  for (const HoleShapes::Shape& s : HoleShapes::All())
    objects.push_back(Choice(engine, s.name + " block", MeshBuilder::Prism(s.outline, 1.0f), shape));
  objects.push_back(Choice(engine, "Icosphere", MeshBuilder::Icosphere(0.6f, 2), sphere));
  return objects;
}

// The camera: orbits `target` from a three-quarter view, with the cuts' depth axis under it.
CameraOrbit* OrbitCamera(Transform* target, SceneObject*& slicePlane) {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  // The starting pitch of 25 degrees lies inside the limits of -80 and 80 set below, as the
  // starting distance of 4.5 lies between 1.5 and 10.
  camObj->transform()->setEulerAngles({25, -35, 0});
  Camera* cam = camObj->AddBehaviour<Camera>();
  cam->fieldOfView = 50;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 100;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::FromBytes(38, 42, 52);
  CameraOrbit* orbit = camObj->AddBehaviour<CameraOrbit>();
  orbit->target = target;
  orbit->distance = 4.5f;
  orbit->distanceMin = 1.5f;
  orbit->distanceMax = 10;
  orbit->xSpeed = 1;
  orbit->ySpeed = 3;
  // Both limits stop short of 90 degrees, so the camera never looks straight along the vertical
  // axis, where its heading would be undefined.
  orbit->yMinLimit = -80;
  orbit->yMaxLimit = 80;
  // As a child of the camera it turns with the view, so a cut runs straight away from the viewer
  // whatever the orbit.
  slicePlane = SceneObject::Create("SlicePlane", camObj->transform());  // depth axis of every cut
  return orbit;
}

// The swipe surface: wide enough that every press lands on it, whatever the orbit.
SceneObject* SwipeSurface() {
  SceneObject* surface = SceneObject::Create("SwipeSurface");
  // The swipe rays' mask is built from this same constant; on another layer the surface would not
  // be hit and no swipe would count.
  surface->layer = SwipeObject::kSwipeLayer;
  // At the largest orbit distance, 10, a view of 50 degrees spans about 9.3 units, so 40 leaves
  // ample room for a wide window too.
  surface->AddBehaviour<BoxCollider>()->size = {40, 40, 0.01f};
  return surface;
}

// The interface: the chooser on top, the readout below.
Dropdown* Chooser(const UiKit& u) {
  // Anchored to the top edge, it stretches with the canvas: 40 pixels in from either side, and
  // from 40 to 150 below the top, so 110 high.
  LayoutRect* chooser = u.Box("Chooser", nullptr, {0, 1}, {1, 1}, {40, -150}, {-40, -40});
  Image* chooserBack = u.Img(chooser, nullptr, Color::FromBytes(235, 235, 240), true);
  Dropdown* dropdown = chooser->sceneObject()->AddBehaviour<Dropdown>();
  dropdown->targetGraphic = chooserBack;
  Text* caption = u.Txt(u.Box("Caption", chooser, {0, 0}, {1, 1}, {24, 0}, {-24, 0}), "", 56, Color::FromBytes(30, 30, 40));
  caption->alignment = TextAnchor::MiddleLeft;
  dropdown->captionText = caption;
  return dropdown;
}

Text* Readout(const UiKit& u) {
  Text* readout = u.Txt(u.Box("Readout", nullptr, {0, 0}, {1, 0}, {30, 30}, {-30, 200}), "", 40);
  // Set after Txt, which centres every text. From the lower left corner, added lines grow upwards
  // instead of off the bottom.
  readout->alignment = TextAnchor::LowerLeft;
  return readout;
}

// The main camera is reached through the interface controller, as in the game; the game's
// panels it expects stand here hidden.
void HiddenGamePanels(Camera* cam) {
  SceneObject* uiObj = SceneObject::Create("UI");
  // Hidden while it is wired, so that the controller is not enabled before its fields are set; the
  // last line shows it.
  uiObj->SetShown(false);
  auto hidden = [&](const char* name) {
    SceneObject* o = SceneObject::Create(name, uiObj->transform());
    // Each panel is hidden in its own right, so showing the parent at the end does not bring it
    // up.
    o->SetShown(false);
    return o;
  };
  UIController* ui = uiObj->AddBehaviour<UIController>();
  ui->mainCamera = cam;
  ui->panelLoading = hidden("panelLoading");
  ui->ingamePanel = hidden("ingamePanel");
  ui->panelTutorial = hidden("panelTutorial");
  SceneObject* finalObj = hidden("PanelFinal");
  FinalSceneLogic* fsl = finalObj->AddBehaviour<FinalSceneLogic>();
  fsl->PanelFinal = finalObj;
  ui->fsl = fsl;
  ui->txtDiamonds = hidden("txtDiamonds")->AddBehaviour<Text>();
  uiObj->SetShown(true);
}

// Shows the chosen object in `container`, anew on every choice.
ObjectManager* Manager(const std::vector<Ref<MeshDrawer>>& objects, Dropdown* dropdown, Transform* container) {
  SceneObject* managerObj = SceneObject::Create("ObjectManager");
  // The manager must not start before it has its objects, drop-down and container, so its object
  // is shown only after the wiring.
  managerObj->SetShown(false);
  ObjectManager* manager = managerObj->AddBehaviour<ObjectManager>();
  manager->objects = objects;
  manager->dropdown = dropdown;
  manager->ObjectContainer = container;
  // The new index is ignored here, since LoadObject takes no argument.
  dropdown->onValueChanged.AddListener(manager, [](ObjectManager& m, int) { m.LoadObject(); });
  managerObj->SetShown(true);
  return manager;
}

// Swipe line and slice dispatch, as in the game; the pieces part a little, so the cut shows at once.
MouseSlice* Swipe(Camera* uiCam, SceneObject* slicePlane, Transform* container, std::shared_ptr<Material> line) {
  // The slice effect is left null, as the viewer has none to show.
  SwipeObject::Parts parts;
  parts.uiCamera = uiCam;
  parts.slicePlane = slicePlane;
  parts.container = container;
  parts.lineMaterial = std::move(line);
  const SwipeObject::Handles swipe = SwipeObject::Build(parts);
  // These two are set after Build because it writes the game's values: a separation of 0 there
  // would leave the kept piece in place. The viewer has no run, so the line must work without one.
  swipe.line->onlyWhileRunning = false;
  swipe.slice->separation = 0.05f;
  return swipe.slice;
}

// The bench: takes the pieces of every cut and reads out their volumes.
CuttingBench* Bench(ObjectManager* manager, CameraOrbit* orbit, SceneObject* surface, Text* readout,
                    const std::string& message, MouseSlice* ms) {
  SceneObject* benchObj = SceneObject::Create("CuttingBench");
  CuttingBench* bench = benchObj->AddBehaviour<CuttingBench>();
  bench->manager = manager;
  bench->orbit = orbit;
  bench->swipeSurface = surface->transform();
  bench->readout = readout;
  bench->message = message;
  // The callback is stored in the slice dispatch, so it holds a Ref and looks the bench up at
  // every cut instead of keeping a bare pointer.
  Ref<CuttingBench> benchRef = bench;
  ms->onPieces = [benchRef](SceneObject* kept, SceneObject* dropped) {
    Required(benchRef.get(), "the cutting bench").OnPieces(kept, dropped);
  };
  return bench;
}

}  // namespace

ViewerScene::Handles ViewerScene::Build(Engine& engine, const std::string& meshFile) {
  // A static switch, so it holds for the whole program and not just this scene.
  DebugLines::enabled = false;
  const SceneMaterials materials = SceneMaterials::Make();
  std::string message;
  // Fills `message` as well, so it has to come before the bench is made.
  const std::vector<Ref<MeshDrawer>> objects = Choices(engine, materials, meshFile, message);
  SceneObject* container = SceneObject::Create("ObjectContainer");
  SceneObject* slicePlane = nullptr;
  // Also sets `slicePlane`, which the swipe line needs further down.
  CameraOrbit* orbit = OrbitCamera(container->transform(), slicePlane);
  Camera* cam = orbit->GetBehaviour<Camera>();
  Camera* uiCam = GameScene::BuildInterfaceCamera();
  SceneObject* surface = SwipeSurface();
  SoundTable::Build();  // the dispatch plays the cut sound

  Canvas* canvas = Canvas::Create("Canvas");
  canvas->fitReference = true;  // a landscape window keeps the panels apart
  // Widgets made with a null parent, such as the chooser and the readout, land directly under this
  // canvas.
  const UiKit u{canvas->rectTransform()};
  Dropdown* dropdown = Chooser(u);
  Text* readout = Readout(u);
  HiddenGamePanels(cam);
  ObjectManager* manager = Manager(objects, dropdown, container->transform());
  MouseSlice* ms = Swipe(uiCam, slicePlane, container->transform(), materials.line);
  // Comes last of the linked parts: it takes the manager, orbit, surface and readout, and hooks
  // itself into the slice dispatch.
  CuttingBench* bench = Bench(manager, orbit, surface, readout, message, ms);

  SceneObject* debugObj = SceneObject::Create("DebugDraw");
  DebugDrawView* debugView = debugObj->AddBehaviour<DebugDrawView>();
  debugView->lineMaterial = materials.line;

  // S saves the camera's picture, as in the game.
  SceneObject* shotObj = SceneObject::Create("Screenshotter");
  // The target takes the screen's size as it is at this moment.
  shotObj->AddBehaviour<Screenshotter>()->renderTexture = std::make_shared<RenderTarget>(Screen::width(), Screen::height());

  Handles h;
  h.manager = manager;
  h.orbit = orbit;
  h.camera = cam;
  h.dropdown = dropdown;
  h.readout = readout;
  h.bench = bench;
  h.debugView = debugView;
  h.container = container->transform();
  return h;
}

}  // namespace cm
