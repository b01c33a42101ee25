#include "content/GateTemplates.h"

#include <string>

#include "content/ElementLayout.h"
#include "content/GameScene.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "game/CarrierEvent.h"
#include "game/PartElement.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace cm {

namespace {
constexpr float kRimWidth = 0.1f;
}  // namespace

GateTemplates::Built GateTemplates::Register(TemplateStore& t, const SceneMaterials& m) {
  Built b;
  b.carrier = t.Create("Carrier");
  // The weight display's cue: a child, since the event destroys the object that bears it (the
  // gate must stay). Its clip calls the event once the level stands, after the late call.
  SceneObject* cue = t.Create("WeightCue", b.carrier->transform());
  cue->AddBehaviour<CarrierEvent>();
  auto clip = AnimationClip::Create("WeightCue");
  clip->AddEvent(GameScene::kWeightCueSeconds, [](SceneObject& o) {
    if (auto* e = o.GetBehaviour<CarrierEvent>()) e->EventReached();
  });
  cue->AddBehaviour<Animator>()->AddState("Cue", clip);
  t.Register("Carrier", b.carrier);
  b.lane = t.Create("LaneParent");
  t.Register("LaneParent", b.lane);

  const HoleShapes::Frame frame{-GameScene::kWallHalfWidth, GameScene::kWallHalfWidth, -ElementLayout::kBlockHeight,
                                GameScene::kWallTop};
  for (const HoleShapes::Shape& s : HoleShapes::All()) {
    SceneObject* gate = t.Create(s.name);
    gate->tag = "Portal";
    int i = 0;
    for (const auto& piece : HoleShapes::WallPieces(s.outline, frame)) {
      SceneObject* w = t.Create("Wall" + std::to_string(i++), gate->transform());
      w->tag = "Portal";  // wall contacts fail the run only on objects with this tag
      auto mesh = MeshBuilder::Prism(piece, GameScene::kWallThickness);
      SceneMaterials::Show(w, mesh, m.wall);
      MeshCollider* mc = w->AddBehaviour<MeshCollider>();
      mc->commonMesh = mesh;
      mc->convex = true;
    }
    // Looks only, no colliders: a darker frame standing proud of both faces round the hole, so
    // its shape reads from afar, and a soft shadow at the wall's foot.
    SceneObject* rim = t.Create("Rim", gate->transform());
    SceneMaterials::Show(rim, MeshBuilder::OutlineFrame(s.outline, kRimWidth, GameScene::kWallThickness + 0.08f),
                         m.wallRim);
    SceneObject* shadow = t.Create("Shadow", gate->transform());
    shadow->transform()->setLocalPosition({0, -ElementLayout::kBlockHeight + 0.012f, 0});
    SceneMaterials::Show(shadow, MeshBuilder::FloorQuad(GameScene::kWallHalfWidth * 2.6f, 1.2f), m.shadow);
    // The gate part: turned so that its right axis runs along the travel (the copy's -z).
    SceneObject* part = t.Create("Part", gate->transform());
    part->transform()->setLocalEulerAngles({0, 90, 0});
    PartElement* pe = part->AddBehaviour<PartElement>();
    BoxCollider* trigger = part->AddBehaviour<BoxCollider>();
    trigger->isTrigger = true;
    // Beyond the wall: the part's -x is the copy's +z, the way the block goes on.
    trigger->center = {-GameScene::kPassTriggerCentre, 0, 0};
    trigger->size = {GameScene::kPassTriggerLength, 0.5f, 0.5f};
    SceneObject* hole = t.Create("Hole", part->transform());
    hole->transform()->setLocalEulerAngles({0, -90, 0});  // back in the copy's x-y plane
    // As deep as the block in the block mesh's units: a carved block's volume (mesh units) over
    // the hole's is then the ratio of their cross-sections in the world.
    SceneMaterials::Show(hole, MeshBuilder::Prism(s.outline, GameScene::kHoleDepth), m.hole);
    pe->myMesh = hole;
    pe->part = part;
    t.Register("Portals/" + s.name, gate);
  }
  return b;
}

}  // namespace cm
