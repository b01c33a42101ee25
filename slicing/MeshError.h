// MeshError: the one error type of the mesh code. It carries the fixed message texts
// ("Intersect outside of line", "Invalid mesh file!", ...); whoever drives a cut catches it,
// logs it and leaves the block as it was.
#pragma once

#include <stdexcept>
#include <string>

namespace cm {

class MeshError : public std::runtime_error {
 public:
  explicit MeshError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace cm
