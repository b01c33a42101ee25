#include "content/SceneMaterials.h"

#include <algorithm>
#include <cmath>

#include "content/ElementLayout.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace cm {

std::shared_ptr<Material> SceneMaterials::Solid(const std::string& name, Color c, const std::string& shader) {
  auto m = std::make_shared<Material>(shader);
  m->name = name;
  m->setColor(c);
  return m;
}

void SceneMaterials::Show(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  o->AddBehaviour<MeshHolder>()->setMesh(std::move(mesh));
  o->AddBehaviour<MeshDrawer>()->setMaterial(std::move(mat));
}

std::shared_ptr<Texture> SceneMaterials::SoftDisc(int size) {
  auto t = Texture::Create(size, size, Color::clear());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      // Smooth all the way out: the edge of the quad never shows.
      const float a = (1 - r * r) * (1 - r * r);
      t->SetPixel(x, y, Color(1, 1, 1, a));
    }
  t->Apply();
  return t;
}

SceneMaterials SceneMaterials::Make() {
  SceneMaterials m;
  m.road = Solid("Road", Color::FromBytes(244, 239, 230));
  m.roadEdge = Solid("RoadEdge", Color::FromBytes(255, 138, 91));
  m.wall = Solid("Wall", Color::FromBytes(90, 168, 240));
  m.wall->SetFloat("_Specular", 0.15f);
  m.wallRim = Solid("WallRim", Color::FromBytes(63, 134, 208));
  m.wallRim->SetFloat("_Specular", 0.3f);
  m.block = Solid("Block", Color::FromBytes(255, 180, 60));
  m.block->SetFloat("_Specular", 0.35f);
  // The block rides with its centre this high above the track.
  m.block->SetFloat("_ContactShadow", 1);
  m.block->SetFloat("_ShadowDrop", ElementLayout::kBlockHeight);
  // The score bar: a slab on the block's back face (the one the camera sees) that thickens with
  // the score, in a deeper tone of the block's colour so the block still reads as one piece
  // and the slab's sides show as a band.
  m.back = Solid("BackObj", Color::FromBytes(255, 168, 52));
  m.back->SetFloat("_Specular", 0.35f);
  m.crownBox = Solid("CrownBox", Color::FromBytes(255, 210, 30));
  m.crownBox->SetColor("_EmissionColor", Color::FromBytes(90, 67, 0));
  m.crownBox->SetFloat("_Specular", 0.6f);
  m.plus = Solid("Plus", Color::FromBytes(80, 220, 120));
  m.crown = Solid("Crown", Color::FromBytes(255, 215, 0));
  m.crown->SetColor("_EmissionColor", Color::FromBytes(90, 67, 0));
  m.line = Solid("Line", Color::white(), "Line");
  // The swipe's own colour: the pass sign recolours the lane line, never the swipe.
  m.swipe = Solid("SwipeLine", Color(1.0f, 0.15f, 0.55f), "Line");
  m.dissolve = Solid("Dissolve", Color::FromBytes(255, 180, 60), "Dissolve");
  m.dissolve->SetFloat("_Amount", 1);
  m.hole = Solid("Hole", Color(1, 1, 1, 0.08f), "Transparent");
  m.shadow = Solid("ContactShadow", Color::FromBytes(31, 36, 64, 64), "Transparent");
  m.shadow->mainTexture = SoftDisc(64);
  RenderSettings::contactShadow = m.shadow;
  return m;
}

}  // namespace cm
