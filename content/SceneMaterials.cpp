#include "content/SceneMaterials.h"

#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"

namespace cm {

std::shared_ptr<Material> SceneMaterials::Solid(const std::string& name, Color c, const std::string& shader) {
  auto m = std::make_shared<Material>(shader);
  m->name = name;
  m->setColor(c);
  return m;
}

void SceneMaterials::Show(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  o->AddBehaviour<MeshFilter>()->setMesh(std::move(mesh));
  o->AddBehaviour<MeshRenderer>()->setMaterial(std::move(mat));
}

SceneMaterials SceneMaterials::Make() {
  SceneMaterials m;
  m.road = Solid("Road", Color::FromBytes(236, 232, 222));
  m.roadEdge = Solid("RoadEdge", Color::FromBytes(250, 140, 90));
  m.wall = Solid("Wall", Color::FromBytes(90, 170, 240));
  m.block = Solid("Block", Color::FromBytes(255, 196, 64));
  m.back = Solid("BackObj", Color::FromBytes(255, 120, 40));
  m.crownBox = Solid("CrownBox", Color::FromBytes(255, 215, 0));
  m.crownBox->SetVector("_EmissionColor", Vector4(0.3f, 0.25f, 0.0f, 1));
  m.plus = Solid("Plus", Color::FromBytes(80, 220, 120));
  m.crown = Solid("Crown", Color::FromBytes(255, 215, 0));
  m.line = Solid("Line", Color::white(), "Line");
  // The swipe's own colour: the pass sign recolours the lane line, never the swipe.
  m.swipe = Solid("SwipeLine", Color(1.0f, 0.15f, 0.55f), "Line");
  m.dissolve = Solid("Dissolve", Color::white(), "Dissolve");
  m.dissolve->SetFloat("_Amount", 1);
  m.hole = Solid("Hole", Color(1, 1, 1, 0.15f), "Transparent");
  return m;
}

}  // namespace cm
