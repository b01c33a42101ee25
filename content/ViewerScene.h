// ViewerScene: the object viewer and cutting bench, built in code.
//
// A drop-down at the top chooses the shown object: the game's block, the block cut to each gate
// hole's shape, an icosphere, a mesh file when one is given, and the two pieces of the last cut.
// Right-drag turns the camera around the object, the wheel zooms, a left-button swipe cuts the
// object through the game's own swipe line and slice dispatch, and the readout at the bottom
// gives the halves' volumes and triangle counts. B switches the yellow bounds box; S saves the
// camera's picture as the game's screenshot key does.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace cm {

class Camera;
class CameraOrbit;
class CuttingBench;
class DebugDrawView;
class Dropdown;
class Mesh;
class ObjectManager;
class Text;
class Transform;

class ViewerScene {
 public:
  struct Handles {
    ObjectManager* manager = nullptr;
    CameraOrbit* orbit = nullptr;
    Camera* camera = nullptr;
    Dropdown* dropdown = nullptr;
    Text* readout = nullptr;
    CuttingBench* bench = nullptr;
    DebugDrawView* debugView = nullptr;
    Transform* container = nullptr;
  };

  /// Builds the viewer into `engine` (which must be current). With `meshFile`, the file's mesh
  /// (the game's mesh byte format) is offered first and shown; a file that cannot be read is
  /// reported on screen and in the log, and the built-in objects are offered alone.
  static Handles Build(Engine& engine, const std::string& meshFile = "");

  /// Reads a mesh file; on failure returns false and sets `error` to a line naming the file and
  /// what was wrong.
  static bool ReadMeshFile(const std::string& path, Mesh& mesh, std::string& error);
};

}  // namespace cm
