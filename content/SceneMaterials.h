// SceneMaterials: the materials the scene and its templates are drawn with, made once per scene,
// in the colours of docs/ART.md.
#pragma once

#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/math/Mesh.h"
#include "platform/render/Material.h"

namespace cm {

class SceneObject;
class Texture;

struct SceneMaterials {
  std::shared_ptr<Material> road, roadEdge, wall, wallRim, block, back, crownBox, plus, crown, line, swipe, dissolve,
      hole, shadow;

  /// The game's materials, each with its own name and colour; also makes `shadow` the scene's
  /// contact shadow.
  static SceneMaterials Make();
  /// A material of one colour on `shader`.
  static std::shared_ptr<Material> Solid(const std::string& name, Color c, const std::string& shader = "Lit");
  /// Gives `o` the mesh, drawn with `mat`.
  static void Show(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat);
  /// A round blot, dark in the middle and fading smoothly to nothing at its rim (white; the
  /// material tints it).
  static std::shared_ptr<Texture> SoftDisc(int size);
};

}  // namespace cm
