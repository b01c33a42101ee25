// Cut meshes written in the compact byte format into the data folder.
#include <gtest/gtest.h>

#include "SwipeScene.h"

namespace cm::test {
namespace {

TEST(MouseSliceCache, CacheItemWritesTheMeshBytesIntoTheDataFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "carvemoor_swipe_cache";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Storage::SetDataPath(dir.string());
  LogCapture log;
  auto cube = UnitCube();
  MouseSlice::CacheItem("cube.bytes", *cube);
  const std::string path = Storage::Combine(dir.string(), "cube.bytes");
  auto bytes = Storage::ReadAllBytes(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, MeshSerializer::WriteMesh(cube.get(), true));
  EXPECT_TRUE(log.Contains(path, LogLevel::Info));
  // Overwritten, not appended.
  auto small = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  MouseSlice::CacheItem("cube.bytes", *small);
  EXPECT_EQ(*Storage::ReadAllBytes(path), MeshSerializer::WriteMesh(small.get(), true));
  // A folder that does not exist: an error naming the file, nothing written, no success line.
  log.Clear();
  const std::string missing = Storage::Combine(dir.string(), "no/such/dir/cube.bytes");
  MouseSlice::CacheItem("no/such/dir/cube.bytes", *cube);
  EXPECT_TRUE(log.Contains(missing, LogLevel::Error));
  EXPECT_FALSE(log.Contains(missing, LogLevel::Info));
  EXPECT_FALSE(std::filesystem::exists(missing));
  Storage::ResetDataPath();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cm::test
