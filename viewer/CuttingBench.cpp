/*
 * Measures the two pieces of each cut, shows the figures and keeps both pieces as selectable
 * templates. OnPieces drives this: it measures and reports first, then PieceTemplate fills one
 * lasting slot per piece. LateTick separately keeps the swipe surface in front of the orbiting
 * camera.
 */
#include "viewer/CuttingBench.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/render/MeshDrawer.h"
#include "slicing/VolumeCalculation.h"
#include "viewer/CameraOrbit.h"
#include "viewer/DrawBounds.h"
#include "viewer/ObjectManager.h"

namespace cm {

CuttingBench::Measure CuttingBench::MeasureOf(const Mesh& mesh) {
  // Three indices make a triangle, so 36 indices count as 12.
  return {VolumeCalculation::Calc(mesh), static_cast<int>(mesh.triangles.size() / 3)};
}

std::string CuttingBench::Describe(const Measure& kept, const Measure& dropped) {
  char line[160];
  std::snprintf(line, sizeof line, "kept: volume %.3f, %d triangles / dropped: volume %.3f, %d triangles", kept.volume,
                kept.triangles, dropped.volume, dropped.triangles);
  return line;
}

void CuttingBench::Start() {
  if (readout) readout->text = message.empty() ? "right-drag: turn   wheel: zoom   drag: cut   B: bounds" : message;
  if (manager && !manager->objects.empty()) manager->LoadObject();
}

void CuttingBench::LateTick() {
  // After the orbit has moved the camera: the next frame's swipe rays see the surface there.
  if (!swipeSurface || !orbit) return;
  Transform* cam = orbit->transform();
  swipeSurface->setRotation(cam->rotation());
  // The orbit places the camera `distance` behind its centre, so going the same distance forward
  // lands on that centre at every zoom.
  swipeSurface->setPosition(cam->position() + cam->forward() * orbit->distance);
}

void CuttingBench::PieceTemplate(Ref<SceneObject>& slot, const char* name, SceneObject* piece) {
  // Only the first cut creates the template and its entry; later cuts refill it, so the drop-down
  // does not grow.
  if (!slot) {
    SceneObject* t = Engine::current().templates().Create(name);
    t->tag = "Sliceable";
    t->AddBehaviour<MeshHolder>();
    t->AddBehaviour<MeshDrawer>();
    t->AddBehaviour<DrawBounds>();
    slot = t;
    // The object and its option are added together, to keep the two lists in step.
    manager->objects.push_back(t->GetBehaviour<MeshDrawer>());
    manager->dropdown->AddOptions({name});
  }
  SceneObject* t = slot.get();
  // Its own copy of the mesh: the shown piece may be cut again.
  t->GetBehaviour<MeshHolder>()->setMesh(std::make_shared<Mesh>(*piece->GetBehaviour<MeshHolder>()->commonMesh));
  if (MeshDrawer* shown = piece->GetBehaviour<MeshDrawer>())
    t->GetBehaviour<MeshDrawer>()->setMaterial(shown->sharedMaterial);
}

void CuttingBench::OnPieces(SceneObject* kept, SceneObject* dropped) {
  // Both pieces must carry a MeshHolder with a mesh, as neither is checked.
  const Measure k = MeasureOf(*kept->GetBehaviour<MeshHolder>()->commonMesh);
  const Measure d = MeasureOf(*dropped->GetBehaviour<MeshHolder>()->commonMesh);
  const std::string line = Describe(k, d);
  Log::Info("cut: " + line);
  if (readout) readout->text = line;
  // Taken before the dropped piece starts falling: its red is an instance of its own.
  PieceTemplate(keptT_, kKeptName, kept);
  // After the kept piece, which fixes the order of the two entries at the first cut.
  PieceTemplate(droppedT_, kDroppedName, dropped);
}

}  // namespace cm
