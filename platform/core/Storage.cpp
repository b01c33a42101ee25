#include "platform/core/Storage.h"

#include "platform/core/Log.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cm {

namespace fs = std::filesystem;

namespace {
std::string Reason(int err) { return std::strerror(err); }

// The parent folder of `path` ("." for a bare name).
std::string Folder(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}
}  // namespace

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
  if (want != resolved) {
    std::error_code ec;
    fs::create_directories(want, ec);
    dataPathError_.clear();
    if (ec || !fs::is_directory(want)) {
      dataPathError_ = "cannot create the data folder " + want + ": " +
                       (ec ? ec.message() : Reason(ENOTDIR));
      Log::Error(dataPathError_);
    }
    resolved = want;
  }
  return resolved;
}

std::string Storage::Combine(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

bool Storage::Exists(const std::string& path) {
  // Anything at the path counts: a directory where a file should be is not a missing file (a
  // read of it then fails with the reason, and nothing is written over it).
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Storage::ReadAllText(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what, int err) -> std::optional<std::string> {
    if (error) *error = what + " " + path + ": " + Reason(err);
    return std::nullopt;
  };
  // Non-blocking open: a fifo with no writer must not hang the game; the flag is dropped below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail("cannot open", errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail("cannot read", err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) return fail("cannot read", EISDIR);
    if (error) *error = "cannot read " + path + ": not a regular file";
    return std::nullopt;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return fail("cannot read", err);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

std::optional<std::vector<uint8_t>> Storage::ReadAllBytes(const std::string& path, std::string* error) {
  auto text = ReadAllText(path, error);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

namespace {
int Flush([[maybe_unused]] int fd) {
#ifdef __EMSCRIPTEN__
  // The browser's files are in memory: the page copies the data folder to its storage after a
  // write (onDataWritten below), so a flush has nothing to wait for, and must not wait on it.
  return 0;
#else
  return ::fsync(fd);
#endif
}

// A step the test seam fails: errno is set as the system would set it.
bool Injected(Storage::WriteStep step) {
  if (Storage::failStep && Storage::failStep(step)) {
    errno = Storage::injectedErrno;
    return true;
  }
  return false;
}
}  // namespace

bool Storage::WriteAtomic(const std::string& path, const char* data, size_t size, std::string* error) {
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + " " + path + ": " + Reason(err);
    return false;
  };
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  int fd = Injected(WriteStep::Open) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    int err = errno;
    // A missing folder is the folder's fault: name it, and when it is the data folder, why it
    // could not be made.
    std::string folder = Folder(path);
    std::error_code ec;
    if ((err == ENOENT || err == ENOTDIR) && !fs::is_directory(folder, ec)) {
      bool dataFolder = !dataPathError_.empty() && fs::path(folder).lexically_normal() ==
                                                       fs::path(persistentDataPath()).lexically_normal();
      if (error)
        *error = "cannot write " + path + ": " +
                 (dataFolder ? dataPathError_ : Reason(err) + " (there is no folder " + folder + ")");
      return false;
    }
    return fail("cannot write", err);
  }
  // Every failure below removes the temporary file; the target is untouched until the rename.
  auto abandon = [&](const char* what, int err, bool open) {
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    return fail(what, err);
  };
  size_t done = 0;
  while (done < size) {
    // Under failure injection the data goes in halves, so a failed write leaves a part written
    // (as a full disk does) before the failure.
    size_t chunk = failStep ? std::max<size_t>(1, (size - done) / 2) : size - done;
    ssize_t n = done > 0 && Injected(WriteStep::Write) ? -1 : ::write(fd, data + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write", errno, true);
    }
    done += static_cast<size_t>(n);
  }
  if (size == 0 && Injected(WriteStep::Write)) return abandon("cannot write", errno, true);
  if (Injected(WriteStep::Flush) || Flush(fd) != 0) return abandon("cannot flush", errno, true);
  if (::close(fd) != 0) return abandon("cannot flush", errno, false);
  if (Injected(WriteStep::Rename) || std::rename(tmp.c_str(), path.c_str()) != 0)
    return abandon("cannot replace", errno, false);
  // The rename lives in the folder: until the folder is flushed a power cut can undo it. The file
  // is replaced by now, so a folder that cannot be flushed is said but does not fail the write.
  // (The browser's folder lives in memory and is copied to its storage below.)
#ifndef __EMSCRIPTEN__
  const std::string folder = Folder(path);
  int dir = Injected(WriteStep::FlushFolder) ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || (::fsync(dir) != 0 && errno != EINVAL)) {
    const int err = errno;
    Log::Warning("wrote " + path + " but cannot flush its folder " + folder + ": " + Reason(err));
  }
  if (dir >= 0) ::close(dir);
#endif
#ifdef __EMSCRIPTEN__
  // The page copies the data folder to the browser's persistent storage.
  EM_ASM({ if (Module.onDataWritten) Module.onDataWritten(); });
#endif
  return true;
}

int Storage::RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> own = names;
  if (own.empty()) own.assign(std::begin(kOwnFiles), std::end(kOwnFiles));
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  int removed = 0;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    for (const std::string& name : own) {
      const std::string prefix = name + ".tmp";
      if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string digits = file.substr(prefix.size());
      if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      const pid_t pid = static_cast<pid_t>(std::stol(digits));
      // Our own number is stale too: this process has written nothing yet.
      const bool gone = pid == ::getpid() || (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH);
      if (!gone || !it->is_regular_file(ec)) continue;
      if (::unlink(it->path().c_str()) == 0) {
        Log::Info("removed " + it->path().string() + ", left by a write of process " + digits + ", which is gone");
        ++removed;
      } else {
        Log::Warning("cannot remove the stale " + it->path().string() + ": " + Reason(errno));
      }
    }
  }
  return removed;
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
