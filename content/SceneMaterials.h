// SceneMaterials: the materials the scene and its templates are drawn with, made once per scene.
#pragma once

#include <memory>
#include <string>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/math.h"

namespace cm {

class SceneObject;

struct SceneMaterials {
  std::shared_ptr<Material> road, roadEdge, wall, block, back, crownBox, plus, crown, line, swipe, dissolve, hole;

  /// The game's materials, each with its own name and colour.
  static SceneMaterials Make();
  /// A material of one colour on `shader`.
  static std::shared_ptr<Material> Solid(const std::string& name, Color c, const std::string& shader = "Lit");
  /// Gives `o` the mesh, drawn with `mat`.
  static void Show(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat);
};

}  // namespace cm
