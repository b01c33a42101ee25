/*
 * Checks file storage, the choice of data folder, text resources and the seeded random source
 * against real files in a temporary folder. Failures of a write are produced through a hook that
 * is asked at each step and an errno to report, so a full disk or a failed rename can be played
 * without causing one. The hook, the errno, the data path, the resource root and the environment
 * are all process-wide, so a test that changes them has to consider what the following tests will
 * find.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Storage.h"
#include "tests/support/TempDir.h"

using namespace cm;
namespace fs = std::filesystem;

namespace {
using cm::test::TempDir;
}  // namespace

// The order is environment variable, then the path set by code, then the carvemoor folder under
// XDG_DATA_HOME.
TEST(Storage, DataFolderPrecedence) {
  TempDir d;
  // A value inherited from the caller's environment would win over everything tested below.
  unsetenv("CARVEMOOR_DATA_DIR");
  setenv("XDG_DATA_HOME", d.path.c_str(), 1);
  Storage::ResetDataPath();
  EXPECT_EQ(Storage::persistentDataPath(), (d.path / "carvemoor").string());
  // Asking for the path has already created the folder.
  EXPECT_TRUE(fs::is_directory(d.path / "carvemoor"));
  Storage::SetDataPath((d.path / "flag").string());
  EXPECT_EQ(Storage::persistentDataPath(), (d.path / "flag").string());
  setenv("CARVEMOOR_DATA_DIR", (d.path / "env").c_str(), 1);
  // The variable wins although a path was set before it, and without a reset in between.
  EXPECT_EQ(Storage::persistentDataPath(), (d.path / "env").string());
  unsetenv("CARVEMOOR_DATA_DIR");
  Storage::ResetDataPath();
}

TEST(Storage, AtomicReplaceLeavesNoTemporaryAndKeepsOldFileOnFailure) {
  TempDir d;
  std::string f = (d.path / "LevelData.txt").string();
  ASSERT_TRUE(Storage::WriteAllText(f, "one"));
  ASSERT_TRUE(Storage::WriteAllText(f, "two\nlines"));
  EXPECT_EQ(*Storage::ReadAllText(f), "two\nlines");
  int files = 0;
  // Adds one for each regular file; a total of 1 means that only the target is left and no
  // temporary.
  for (auto& e : fs::directory_iterator(d.path)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  std::string error;
  // The parent folder does not exist and is not created by the write; the error names the path.
  EXPECT_FALSE(Storage::WriteAllText((d.path / "missing" / "x.txt").string(), "x", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(Storage::ReadAllText((d.path / "nope.txt").string(), &error));
  EXPECT_NE(error.find("nope.txt"), std::string::npos);
  // The values 0 and 255 would be lost or altered if the bytes were handled as text ending at a
  // null.
  ASSERT_TRUE(Storage::WriteAllBytes((d.path / "b.bin").string(), {0, 1, 255}));
  EXPECT_EQ(*Storage::ReadAllBytes((d.path / "b.bin").string()), (std::vector<uint8_t>{0, 1, 255}));
}

// Whatever cannot be read as a whole file is an error naming the path and the reason.
TEST(Storage, ReadsThatCannotSucceedNameThePathAndTheReason) {
  TempDir d;
  fs::create_directories(d.path / "LevelData.txt");  // a directory where the table should be
  std::string fifo = (d.path / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string locked = (d.path / "locked.txt").string();
  ASSERT_TRUE(Storage::WriteAllText(locked, "secret"));
  // Removes every permission bit, so that opening the file fails for an ordinary user.
  chmod(locked.c_str(), 0);
  struct Row {
    std::string path, reason;
    // Set for a row that cannot fail under the current user: permission bits do not stop root from
    // reading.
    bool skip;
  } rows[] = {
      {(d.path / "nope.txt").string(), "No such file or directory", false},
      {(d.path / "LevelData.txt").string(), "Is a directory", false},
      {"/dev/zero", "not a regular file", false},
      {fifo, "not a regular file", false},  // and no wait for a writer
      {locked, "Permission denied", geteuid() == 0},  // root reads anything
  };
  for (const Row& r : rows) {
    if (r.skip) continue;
    SCOPED_TRACE(r.path);
    std::string error;
    EXPECT_FALSE(Storage::ReadAllText(r.path, &error));
    // Expects the path, a colon and the system's reason together, so a message with only one of
    // them fails.
    EXPECT_NE(error.find(r.path + ": " + r.reason), std::string::npos) << error;
    EXPECT_FALSE(Storage::ReadAllBytes(r.path, &error));
  }
}

// A failure at any step of the replacement (a full disk mid-write, a failed flush or rename)
// leaves the old file whole, no temporary behind, and says which step and why.
TEST(Storage, FailedWriteKeepsTheOldFileWholeAndSaysWhy) {
  TempDir d;
  std::string f = (d.path / "LevelData.txt").string();
  ASSERT_TRUE(Storage::WriteAllText(f, "V_,G_Q\n"));
  // Each row gives the step to fail, the errno it reports and the words the message must start
  // with. Open and write failures share the same words, so there the reason is what tells them
  // apart.
  struct Row {
    Storage::WriteStep step;
    int err;
    const char* what;
  } rows[] = {
      {Storage::WriteStep::Open, EACCES, "cannot write"},
      {Storage::WriteStep::Write, ENOSPC, "cannot write"},
      {Storage::WriteStep::Write, EDQUOT, "cannot write"},
      {Storage::WriteStep::Flush, EIO, "cannot flush"},
      {Storage::WriteStep::Rename, EXDEV, "cannot replace"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + " " + std::strerror(r.err));
    // Returning true makes that step fail with the errno set below. The lambda refers to the
    // current row, so it must be removed before the loop moves on.
    Storage::failStep = [&](Storage::WriteStep s) { return s == r.step; };
    Storage::injectedErrno = r.err;
    std::string text, bytes;
    // One mebibyte against the old file's 7 bytes, so a replacement that wrote into the old file
    // would show at once.
    bool wroteText = Storage::WriteAllText(f, std::string(1 << 20, 'x'), &text);
    bool wroteBytes = Storage::WriteAllBytes(f, {1, 2, 3}, &bytes);
    // The hook goes before any check, so the reads and the following tests work on undisturbed
    // storage. The errno returns to EIO, which the folder flush test below expects without setting
    // it.
    Storage::failStep = nullptr;
    Storage::injectedErrno = EIO;
    EXPECT_FALSE(wroteText);
    EXPECT_FALSE(wroteBytes);
    EXPECT_EQ(text, std::string(r.what) + " " + f + ": " + std::strerror(r.err));
    // Text and bytes must give the same message, word for word.
    EXPECT_EQ(bytes, text);
    EXPECT_EQ(*Storage::ReadAllText(f), "V_,G_Q\n");
    int files = 0;
    for (auto& e : fs::directory_iterator(d.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the temporary file is left behind";
  }
}

// The folder is flushed after the rename; when it cannot be, the file is already replaced, so the
// write stands and a warning names the folder.
TEST(Storage, FolderThatCannotBeFlushedAfterTheRenameIsSaid) {
  TempDir d;
  std::string f = (d.path / "LevelData.txt").string();
  ASSERT_TRUE(Storage::WriteAllText(f, "old"));
  // Set only after the first write, so the old file is in place and just the flush of the folder
  // fails.
  Storage::failStep = [](Storage::WriteStep s) { return s == Storage::WriteStep::FlushFolder; };
  LogCapture log;
  std::string error;
  // Success is the right answer: the rename is done and the new text can be read, so reporting
  // failure would be false.
  EXPECT_TRUE(Storage::WriteAllText(f, "new", &error)) << error;
  Storage::failStep = nullptr;
  EXPECT_EQ(*Storage::ReadAllText(f), "new");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text, "wrote " + f + " but cannot flush its folder " + d.path.string() + ": " +
                                     std::strerror(EIO));
}

// A folder failure has to be kept from the moment the path is chosen until a later write, whose
// own error would otherwise hide the cause.
TEST(Storage, DataFolderThatCannotBeMadeIsReportedWithItsOwnReason) {
  TempDir d;
  ASSERT_TRUE(Storage::WriteAllText((d.path / "file").string(), "x"));
  std::string data = (d.path / "file" / "carvemoor").string();  // under a regular file
  Storage::SetDataPath(data);
  // The variable would take precedence over the path just set.
  unsetenv("CARVEMOOR_DATA_DIR");
  // The path is returned even though it could not be made; the reason is kept in dataPathError.
  EXPECT_EQ(Storage::persistentDataPath(), data);
  EXPECT_EQ(Storage::dataPathError(), "cannot create the data folder " + data + ": Not a directory");
  std::string error;
  EXPECT_FALSE(Storage::WriteAllText(Storage::Combine(Storage::persistentDataPath(), "LevelData.txt"), "x", &error));
  EXPECT_NE(error.find("cannot create the data folder " + data + ": Not a directory"), std::string::npos) << error;
  // A usable folder clears the stored error, so an old failure does not cling to later writes.
  Storage::SetDataPath(d.path.string());
  EXPECT_EQ(Storage::persistentDataPath(), d.path.string());
  EXPECT_EQ(Storage::dataPathError(), "");
  Storage::ResetDataPath();
}

TEST(Resources, TextByPathStaysInsideTheFolder) {
  TempDir d;
  fs::create_directories(d.path / "Editor");
  ASSERT_TRUE(Storage::WriteAllText((d.path / "Editor" / "LevelPath.txt").string(), "a table"));
  Resources::SetRoot(d.path.string());
  // The name is given without its extension; the file on disk is LevelPath.txt.
  EXPECT_EQ(*Resources::LoadText("Editor/LevelPath"), "a table");
  EXPECT_FALSE(Resources::LoadText("Editor/Missing"));
  EXPECT_FALSE(Resources::LoadText("../etc/passwd"));
  // The root is process-wide and should not stay on this test's folder.
  Resources::SetRoot("");
}

TEST(Random, SeededRangeIsRepeatableAndInclusive) {
  Random::InitState(42);
  std::vector<float> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0.95f, 1.05f));
  Random::InitState(42);
  // Compares floats exactly on purpose: the same seed must give the same sequence to the last bit.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0.95f, 1.05f), a[i]);
  for (float v : a) {
    EXPECT_GE(v, 0.95f);
    EXPECT_LE(v, 1.05f);
  }
  bool lo = false, hi = false;
  // With three possible values, a thousand draws that miss one of the ends are out of the question
  // in practice, so both flags must be set.
  for (int i = 0; i < 1000; ++i) {
    int v = Random::RangeInclusive(0, 2);
    // The comparison binds tighter than the assignment, so the flag stays true once an end has
    // been drawn.
    lo |= v == 0;
    hi |= v == 2;
    ASSERT_TRUE(v >= 0 && v <= 2);
  }
  EXPECT_TRUE(lo && hi);
}

// Runs WriteAllTextAtomic through the four steps up to and including the rename. The folder flush
// is left out because the file is already replaced by then.
TEST(Storage, AReplacementFailingAtAnyStepLeavesTheOldFileAndNoTemporary) {
  for (Storage::WriteStep step : {Storage::WriteStep::Open, Storage::WriteStep::Write, Storage::WriteStep::Flush,
                                  Storage::WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // A fresh folder for each step, so the file count below speaks for that step alone.
    TempDir d;
    std::string f = (d.path / "LevelData.txt").string();
    ASSERT_TRUE(Storage::WriteAllTextAtomic(f, "old content"));
    Storage::failStep = [step](Storage::WriteStep s) { return s == step; };
    std::string error;
    EXPECT_FALSE(Storage::WriteAllTextAtomic(f, "a new and longer content", &error));
    // Removed before the checks, so that reading the file back is not affected.
    Storage::failStep = nullptr;
    EXPECT_NE(error.find(f), std::string::npos) << error;
    EXPECT_EQ(*Storage::ReadAllText(f), "old content");
    int files = 0;
    for (auto& e : fs::directory_iterator(d.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
  }
}
