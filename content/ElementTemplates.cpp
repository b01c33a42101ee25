#include "content/ElementTemplates.h"

#include "content/ElementLayout.h"
#include "content/MeshBuilder.h"
#include "game/AddObjects.h"
#include "platform/SceneObject.h"

namespace cm {

void ElementTemplates::Register(TemplateStore& t, const SceneMaterials& m) {
  for (const ElementLayout::Element& e : ElementLayout::Elements()) {
    SceneObject* root = t.Create(e.templateName);
    root->tag = "3DEL";
    if (e.templateName == "3dElement_V") {
      SceneMaterials::Show(root, MeshBuilder::Box({0, -0.05f, -7.5f}, {3, 0.1f, 15}), m.road);
      SceneObject* pp = t.Create("PortalPoint", root->transform());
      pp->transform()->setLocalPosition(e.portalPoint);
      root->AddBehaviour<AddObjects>()->PortalPoint = pp;
    } else {
      Vector3 centre;
      float a0 = 0, a1 = 0;
      if (e.templateName == "CurveNull_TR") centre = {-7.5f, 0, 0}, a0 = 0, a1 = -90;
      if (e.templateName == "CurveNull_TL") centre = {7.5f, 0, 0}, a0 = 180, a1 = 270;
      if (e.templateName == "CurveNull_BL") centre = {7.5f, 0, 0}, a0 = 180, a1 = 90;
      if (e.templateName == "CurveNull_BR") centre = {-7.5f, 0, 0}, a0 = 0, a1 = 90;
      SceneMaterials::Show(root, MeshBuilder::RingSector(centre, 6.0f, 9.0f, a0, a1, 12, 0.0f), m.road);
    }
    for (const ElementLayout::PathPoint& p : e.points) {
      SceneObject* o = t.Create(p.name, root->transform());
      o->tag = "ElPoints";
      o->transform()->setLocalPosition(p.local);
    }
    t.Register("3dEl/" + e.templateName, root);
  }
}

}  // namespace cm
