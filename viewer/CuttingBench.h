// CuttingBench: the viewer as a bench for tuning the cutter.
//
// It keeps the layer-9 swipe surface through the orbit centre, facing the camera, so a swipe
// seen across the shown object cuts it where it was drawn; after each cut it shows the halves'
// volumes and triangle counts and offers both pieces in the drop-down (replacing those of the
// cut before). A message set at build (a mesh file that could not be read) is shown at start.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mesh.h"
#include "platform/render/Material.h"
#include "platform/widgets/Text.h"

namespace cm {

class CameraOrbit;
class ObjectManager;

class CuttingBench : public BehaviourT<CuttingBench> {
 public:
  Ref<ObjectManager> manager;
  Ref<CameraOrbit> orbit;
  /// Layer-9 collider the swipe rays hit.
  Ref<Transform> swipeSurface;
  /// The readout line at the bottom of the screen.
  Ref<Text> readout;
  /// Shown at start instead of the usage hint (set at build).
  std::string message;
  /// Names the pieces of the last cut get in the drop-down.
  static constexpr const char* kKeptName = "Last cut: kept piece";
  static constexpr const char* kDroppedName = "Last cut: dropped piece";

  struct Measure {
    float volume = 0;
    int triangles = 0;
  };
  static Measure MeasureOf(const Mesh& mesh);
  /// "kept: volume 0.500, 12 triangles / dropped: volume 0.500, 12 triangles".
  static std::string Describe(const Measure& kept, const Measure& dropped);

  void Start() override;
  void LateTick() override;
  /// The dispatch's report of one cut object: the piece that stays and the one that falls.
  void OnPieces(SceneObject* kept, SceneObject* dropped);

 private:
  void PieceTemplate(Ref<SceneObject>& slot, const char* name, SceneObject* piece);
  Ref<SceneObject> keptT_, droppedT_;
};

}  // namespace cm
