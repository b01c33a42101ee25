// The picture book: pages kept while recording come back from the file pixel for pixel (colour
// and white-only pages alike); a damaged or missing file is named with its fault and leaves the
// book empty, so every picture is drawn instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Storage.h"
#include "platform/render/PictureBook.h"
#include "platform/render/Texture.h"

using namespace cm;
namespace fs = std::filesystem;

namespace {

// A texture whose every pixel differs from its neighbours, so a swapped plane or row shows.
std::shared_ptr<Texture> Pattern(int w, int h, bool white) {
  auto t = Texture::Create(w, h);
  std::vector<uint8_t>& px = t->pixels();
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(white && i % 4 != 3 ? 255 : (i * 37 + i / 4) % 251);
  return t;
}

class PictureBookTest : public ::testing::Test {
 protected:
  void SetUp() override { PictureBook::Clear(); }
  void TearDown() override {
    PictureBook::SetRecording(false);
    PictureBook::Clear();
    fs::remove(file);
  }
  const std::string file = (fs::temp_directory_path() / ("carvemoor-book-" + std::to_string(getpid()))).string();
};

}  // namespace

TEST_F(PictureBookTest, PagesComeBackFromTheFilePixelForPixel) {
  const auto colour = Pattern(7, 5, false), white = Pattern(6, 3, true);
  PictureBook::KeepTexture("not recording", colour);
  EXPECT_EQ(PictureBook::pageCount(), 0u);
  PictureBook::SetRecording(true);
  PictureBook::KeepTexture("colour", colour);
  PictureBook::KeepTexture("white", white);
  PictureBook::SetRecording(false);
  std::string error;
  ASSERT_TRUE(PictureBook::Save(file, &error)) << error;
  // The white page keeps its alpha alone: a quarter of the colour page's bytes per pixel.
  EXPECT_LT(fs::file_size(file), 7 * 5 * 4 + 6 * 3 * 2 + 64u);

  PictureBook::Clear();
  ASSERT_TRUE(PictureBook::Load(file, &error)) << error;
  EXPECT_EQ(PictureBook::pageCount(), 2u);
  for (const auto& [key, drawn] : {std::pair{"colour", colour}, std::pair{"white", white}}) {
    SCOPED_TRACE(key);
    const auto read = PictureBook::FindTexture(key);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width(), drawn->width());
    EXPECT_EQ(read->height(), drawn->height());
    EXPECT_EQ(read->pixels(), drawn->pixels());
  }
  EXPECT_EQ(PictureBook::FindTexture("never kept"), nullptr);
  EXPECT_EQ(PictureBook::found(), 2);
  EXPECT_EQ(PictureBook::missed(), 1);

  PictureBook::Drop("col");
  EXPECT_EQ(PictureBook::FindTexture("colour"), nullptr);
  EXPECT_NE(PictureBook::FindTexture("white"), nullptr);
}

TEST_F(PictureBookTest, ADamagedBookIsNamedWithItsFaultAndLeftEmpty) {
  PictureBook::SetRecording(true);
  PictureBook::KeepTexture("page", Pattern(4, 4, false));
  PictureBook::SetRecording(false);
  ASSERT_TRUE(PictureBook::Save(file));
  const std::vector<uint8_t> good = *Storage::ReadAllBytes(file);
  const size_t channelsAt = 6 + 2 + 4 + 8;  // after the magic, the key's length and key, width and height
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  std::vector<uint8_t> cut(good.begin(), good.end() - 3), badMagic = good, badChannels = good, badSize = good;
  badMagic[0] = 'X';
  badChannels[channelsAt] = 3;
  badSize[channelsAt + 4] = 60;  // the byte count, 64 in the file
  for (const Case& c : {Case{"cut short", cut, "cut short after 0 pages"}, Case{"not a book", badMagic, "not a picture book"},
                        Case{"three channels", badChannels, "has 3 channels"}, Case{"wrong size", badSize, "holds 60 bytes"}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Storage::WriteAllBytes(file, c.bytes));
    std::string error;
    EXPECT_FALSE(PictureBook::Load(file, &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(PictureBook::pageCount(), 0u);
    EXPECT_EQ(PictureBook::FindTexture("page"), nullptr);
  }
  std::string error;
  EXPECT_FALSE(PictureBook::Load(file + ".missing", &error));
  EXPECT_NE(error.find(file + ".missing"), std::string::npos) << error;
}
