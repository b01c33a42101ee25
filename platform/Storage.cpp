/*
 * Picks the data folder and reads and writes whole files. The WriteAll functions share
 * WriteAtomic, which fills a temporary file, flushes it and renames it over the target, so a
 * failure before the rename leaves the old file untouched. Failures come back as nullopt or false,
 * with a message if the caller passed an error string.
 */
#include "platform/Storage.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace cm {

namespace fs = std::filesystem;

// The first non-empty source wins: CARVEMOOR_DATA_DIR, dataPath_, XDG_DATA_HOME, HOME, then the
// current directory. With only HOME=/home/u set, the result is /home/u/.local/share/carvemoor.
const std::string& Storage::persistentDataPath() {
  static std::string resolved;
  std::string want;
  const char* env = std::getenv("CARVEMOOR_DATA_DIR");
  if (env && *env) {
    want = env;
  } else if (!dataPath_.empty()) {
    want = dataPath_;
  } else {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      want = std::string(xdg) + "/carvemoor";
    else
      want = std::string(home && *home ? home : ".") + "/.local/share/carvemoor";
  }
  // The choice is made anew on each call, but folders are created only when it differs from the
  // last one.
  if (want != resolved) {
    std::error_code ec;
    fs::create_directories(want, ec);
    resolved = want;
  }
  return resolved;
}

std::string Storage::Combine(const std::string& dir, const std::string& file) {
  // An empty dir adds no slash, which would turn a relative name into an absolute path.
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> Storage::ReadAllText(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream ss;
  // An empty file sets the fail bit on ss, not the bad bit on in, so it reads as an empty string
  // and not as an error.
  ss << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return ss.str();
}

std::optional<std::vector<uint8_t>> Storage::ReadAllBytes(const std::string& path, std::string* error) {
  auto text = ReadAllText(path, error);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

namespace {
bool Injected(Storage::WriteStep step) {
  // A true answer makes the caller skip the real system call; errno is set so that its message has
  // a cause to print.
  if (Storage::failStep && Storage::failStep(step)) {
    errno = EIO;
    return true;
  }
  return false;
}
}  // namespace

bool Storage::WriteAtomic(const std::string& path, const char* data, size_t size, std::string* error) {
  // The same folder as the target keeps the rename within one file system; the process id keeps
  // two processes off each other's temporary file.
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  int fd = Injected(WriteStep::Open) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // write may take fewer bytes than asked, so done advances by its result. Under injection 10
  // bytes go as 5, 2, 1, 1, 1; the max stops the last chunk from being 0.
  while (done < size) {
    // Under failure injection the data goes in halves, so a failed write leaves a part written
    // (as a full disk does) before the failure.
    size_t chunk = failStep ? std::max<size_t>(1, (size - done) / 2) : size - done;
    ssize_t n = done > 0 && Injected(WriteStep::Write) ? -1 : ::write(fd, data + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The message is built before close and unlink, which may change errno.
      if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete contents.
  if (Injected(WriteStep::Flush) || ::fsync(fd) != 0) {
    if (error) *error = "cannot flush " + path + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  // close can still report a delayed write error, so it is checked before the old file is
  // replaced.
  if (::close(fd) != 0) {
    if (error) *error = "cannot flush " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // rename swaps the file in one step: a reader opens either the whole old file or the whole new
  // one.
  if (Injected(WriteStep::Rename) || std::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The page copies the data folder to the browser's persistent storage.
  EM_ASM({ if (Module.onDataWritten) Module.onDataWritten(); });
#endif
  return true;
}

bool Storage::WriteAllText(const std::string& path, const std::string& text, std::string* error) {
  return WriteAtomic(path, text.data(), text.size(), error);
}

bool Storage::WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error) {
  return WriteAtomic(path, text.data(), text.size(), error);
}

bool Storage::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return WriteAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
}

}  // namespace cm
