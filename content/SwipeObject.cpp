#include "content/SwipeObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "swipe/MouseSlice.h"
#include "swipe/ScreenLineRenderer.h"

namespace cm {

SwipeObject::Handles SwipeObject::Build(const Parts& parts) {
  SceneObject* swipeObj = SceneObject::Create("ScreenLine");
  swipeObj->SetShown(false);
  // Only the interface camera draws this layer: the line sits over the scene, not in it.
  swipeObj->layer = kInterfaceLayer;
  LineRenderer* swipeLine = swipeObj->AddBehaviour<LineRenderer>();
  swipeLine->setWidth(kLineWidth);
  swipeLine->setMaterial(parts.lineMaterial);
  ScreenLineRenderer* slr = swipeObj->AddBehaviour<ScreenLineRenderer>();
  slr->lr = swipeLine;
  slr->uicam = parts.uiCamera;
  slr->sliceEffecrt = parts.sliceEffect;
  slr->sensitivity = 0.1f;
  slr->mask = 1 << kSwipeLayer;
  MouseSlice* ms = swipeObj->AddBehaviour<MouseSlice>();
  ms->plane = parts.slicePlane;
  ms->ObjectContainer = parts.container;  // a kept second piece rides on with the block
  ms->separation = 0;                     // the kept piece stays on the path's centre line
  ms->drawPlane = false;
  ms->lineRenderer = slr;
  // The block's inside: pale cream, lit like the outside.
  ms->cutFaceMaterial = std::make_shared<Material>("Lit");
  ms->cutFaceMaterial->name = "CutFace";
  ms->cutFaceMaterial->setColor(kCutFaceColour);
  // The preview of the cut on the block, in the scene (the main camera draws it).
  SceneObject* previewObj = SceneObject::Create("CutPreview", swipeObj->transform());
  previewObj->layer = 0;
  LineRenderer* preview = previewObj->AddBehaviour<LineRenderer>();
  preview->loop = true;
  preview->setWidth(kPreviewWidth);
  preview->setMaterial(parts.lineMaterial);
  ms->preview = preview;
  swipeObj->SetShown(true);
  return {slr, ms};
}

}  // namespace cm
