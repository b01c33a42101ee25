// TempDir: a fresh folder under /tmp for one test, removed with everything in it at the end, even
// when the test took away its permissions.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace cm::test {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char tmpl[] = "/tmp/carvemoor-test-XXXXXX";
    path = mkdtemp(tmpl);
    std::filesystem::permissions(path, std::filesystem::perms::all);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::all, std::filesystem::perm_options::replace, ec);
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

}  // namespace cm::test
