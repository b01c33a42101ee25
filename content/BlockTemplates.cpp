#include "content/BlockTemplates.h"

#include "content/CodeSprites.h"
#include "content/GameScene.h"
#include "content/MeshBuilder.h"
#include "game/ColliderDetector.h"
#include "game/MainObjectAnchor.h"
#include "platform/core/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteDrawer.h"
#include "ui/DestroyMeTimed.h"
#include "ui/floatSineAnim.h"
#include "ui/RewardPickup.h"

namespace cm {

namespace {
constexpr int kBlockLayer = 11;
}

BlockTemplates::Built BlockTemplates::Register(TemplateStore& t, const SceneMaterials& m) {
  Built b;
  b.block = t.Create("MainObject");
  b.block->layer = kBlockLayer;
  // The ghost is the block's mesh at 0.95 under the gate copy; at this scale it is the block
  // itself, so its sign tells exactly whether the block will touch the wall.
  b.block->transform()->setLocalScale(Vector3::one() * GameScene::kBlockScale);
  SceneMaterials::Show(b.block, MeshBuilder::Cube(), m.block);
  MeshCollider* mc = b.block->AddBehaviour<MeshCollider>();
  mc->convex = true;
  mc->isTrigger = true;
  // A solid core on the same object: the second layer-11 collider the gate part counts, and the
  // one that makes a collision contact with the pickups.
  BoxCollider* core = b.block->AddBehaviour<BoxCollider>();
  core->size = {0.3f, 0.3f, 0.3f};
  b.block->AddBehaviour<ColliderDetector>();
  Animator* anim = b.block->AddBehaviour<Animator>();
  anim->AddState("Idle");
  // The back object hangs at (-0.15, 0, 0) under the anchor, stretched along x by the score
  // total / 1000. It is cut with the block and then carries colliders of its own (layer 11), so
  // it hangs behind the block, on the mesh's +x toward the camera, where the block meets each
  // wall and gate trigger before it: a thin layer on the block's back face at the start.
  SceneObject* anchor = t.Create("Anchor", b.block->transform());
  anchor->transform()->setLocalPosition({GameScene::kBackAnchor, 0, 0});
  anchor->AddBehaviour<MainObjectAnchor>();
  t.Register("MainObject", b.block);

  b.crownBox = t.Create("BoxCrown");
  SceneMaterials::Show(b.crownBox, MeshBuilder::Box({-0.15f, 0, 0}, {0.3f, 0.9f, 0.9f}), m.crownBox);
  SceneObject* boxAnchor = t.Create("Anchor", b.crownBox->transform());
  boxAnchor->transform()->setLocalPosition({-0.3f, 0, 0});
  boxAnchor->AddBehaviour<MainObjectAnchor>();
  t.Register("BoxCrown", b.crownBox);

  b.pickupEffect = t.Create("PickupEffect");
  SceneMaterials::Show(b.pickupEffect, MeshBuilder::Box({0, 0, 0}, {0.4f, 0.4f, 0.4f}), m.plus);
  b.pickupEffect->AddBehaviour<DestroyMeTimed>()->time = 0.6f;
  t.Register("PickupEffect", b.pickupEffect);

  b.reward = t.Create("Reward");
  RewardPickup* rp = b.reward->AddBehaviour<RewardPickup>();
  Rigidbody* rb = b.reward->AddBehaviour<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  SphereCollider* sc = b.reward->AddBehaviour<SphereCollider>();
  sc->radius = 0.45f;
  SceneObject* crown = t.Create("crown", b.reward->transform());
  SceneObject* plus = t.Create("plus", b.reward->transform());
  SceneMaterials::Show(crown, MeshBuilder::Box({0, 0, 0}, {0.6f, 0.35f, 0.1f}), m.crown);
  SceneMaterials::Show(plus, MeshBuilder::Plus(0.6f, 0.18f), m.plus);
  rp->crown = crown;
  rp->plus = plus;
  rp->crownImg = crown->AddBehaviour<SpriteDrawer>();
  rp->crownImg->sprite = CodeSprites::Make("crown", Color::FromBytes(255, 215, 0), CodeSprites::kCrown);
  rp->plusImg = plus->AddBehaviour<SpriteDrawer>();
  rp->plusImg->sprite = CodeSprites::Make("plus", Color::FromBytes(80, 220, 120), CodeSprites::kPlus);
  rp->prefPickupEffect = b.pickupEffect;
  rp->prefPickupEffectMax = b.pickupEffect;
  // Only the looks bob; the collider stays at the block's height.
  crown->AddBehaviour<floatSineAnim>();
  plus->AddBehaviour<floatSineAnim>();
  t.Register("Reward", b.reward);

  b.pivot = t.Create("Centar");
  t.Register("Centar", b.pivot);
  return b;
}

}  // namespace cm
