#include "content/ElementTemplates.h"

#include <algorithm>
#include <vector>

#include "content/ElementLayout.h"
#include "content/MeshBuilder.h"
#include "game/AddObjects.h"
#include "platform/core/SceneObject.h"

namespace cm {

namespace {
// A raised stripe along each edge of the track, bevelled on top: its cross-section (across the
// track from its middle, height), anticlockwise, for the right-hand edge of a track 3 wide.
const std::vector<Vector2> kKerbProfile = {{1.30f, -0.02f}, {1.56f, -0.02f}, {1.53f, 0.06f}, {1.33f, 0.06f}};
}  // namespace

void ElementTemplates::Register(TemplateStore& t, const SceneMaterials& m) {
  for (const ElementLayout::Element& e : ElementLayout::Elements()) {
    SceneObject* root = t.Create(e.templateName);
    root->tag = "3DEL";
    if (e.templateName == "3dElement_V") {
      SceneMaterials::Show(root, MeshBuilder::Box({0, -0.05f, -7.5f}, {3, 0.1f, 15}), m.road);
      for (float side : {-1.0f, 1.0f}) {
        SceneObject* kerb = t.Create("Kerb", root->transform());
        kerb->transform()->setLocalPosition({0, 0, -7.5f});
        std::vector<Vector2> profile;
        for (const Vector2& p : kKerbProfile) profile.push_back({p.x * side, p.y});
        if (side < 0) std::reverse(profile.begin(), profile.end());  // mirrored: keep it anticlockwise
        SceneMaterials::Show(kerb, MeshBuilder::Prism(profile, 15), m.roadEdge);
      }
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
      SceneMaterials::Show(root, MeshBuilder::RingSector(centre, 6.0f, 9.0f, a0, a1, 24, 0.0f), m.road);
      // The kerbs' profiles in (radius, height): the inner one mirrored about the track's middle.
      for (float side : {-1.0f, 1.0f}) {
        SceneObject* kerb = t.Create("Kerb", root->transform());
        std::vector<Vector2> profile;
        for (const Vector2& p : kKerbProfile) profile.push_back({7.5f + p.x * side, p.y});
        SceneMaterials::Show(kerb, MeshBuilder::SweptProfile(centre, profile, a0, a1, 24), m.roadEdge);
      }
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
