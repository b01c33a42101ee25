// The interface's pictures drawn in code: edges with partial coverage (no stair-steps), a body
// that is solid, the rounded face's corners and shading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/CodeSprites.h"
#include "content/HandSprite.h"
#include "platform/render/PictureBook.h"
#include "platform/render/Texture.h"

using namespace cm;

namespace {

struct Coverage {
  int solid = 0, clear = 0, edge = 0;
};

Coverage Count(const Texture& t) {
  Coverage c;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const float a = t.GetPixel(x, y).a;
      if (a > 0.98f) ++c.solid;
      else if (a < 0.02f) ++c.clear;
      else ++c.edge;
    }
  return c;
}

}  // namespace

TEST(CodeSprites, EveryIconIsSolidInsideClearOutsideAndSoftAtItsEdge) {
  using I = CodeSprites::Icon;
  for (I icon : {I::Play, I::Video, I::Skip, I::Retry, I::Settings, I::Diamond, I::Crown, I::Star, I::Gift, I::Tick,
                 I::Dot, I::Plus}) {
    SCOPED_TRACE(static_cast<int>(icon));
    auto s = CodeSprites::MakeIcon("icon", icon, 128);
    ASSERT_EQ(s->texture->width(), 128);
    const Coverage c = Count(*s->texture);
    const int all = 128 * 128;
    EXPECT_GT(c.solid, all / 20) << "hardly anything drawn";
    EXPECT_GT(c.clear, all / 10) << "fills its square";
    // A hard mask has no edge pixels; a blurred one has a wide band of them.
    EXPECT_GT(c.edge, 100) << "stair-stepped edge";
    EXPECT_LT(c.edge, all / 8) << "blurred edge";
  }
}

TEST(CodeSprites, OneColourShapesAreSoftAtTheirEdgeToo) {
  using S = CodeSprites::Shape;
  for (S shape : {S::kDisc, S::kDiamond, S::kPlus, S::kCrown, S::kStar, S::kVideo}) {
    SCOPED_TRACE(static_cast<int>(shape));
    auto s = CodeSprites::Make("shape", Color::FromBytes(255, 210, 30), shape);
    const Coverage c = Count(*s->texture);
    EXPECT_GT(c.solid, 64 * 64 / 20);
    EXPECT_GT(c.edge, 40) << "stair-stepped edge";
    EXPECT_LT(c.edge, 64 * 64 / 5) << "blurred edge";
    EXPECT_EQ(s->texture->GetPixel(32, 32).a > 0.5f, shape != S::kVideo) << "the middle";
  }
}

TEST(CodeSprites, RoundedFaceHasSoftCornersAndFallsOffTowardItsBottom) {
  auto s = CodeSprites::RoundedRect("face", 200, 120, 28);
  const Texture& t = *s->texture;
  ASSERT_EQ(t.width(), 200);
  ASSERT_EQ(t.height(), 120);
  EXPECT_LT(t.GetPixel(0, 0).a, 0.02f) << "square corner";
  EXPECT_GT(t.GetPixel(100, 60).a, 0.98f);
  // On the corner's diagonal, 28 (1 - 1/sqrt 2) = 8.2 pixels in, the edge crosses a pixel.
  const float a = t.GetPixel(8, 8).a;
  EXPECT_GT(a, 0.02f);
  EXPECT_LT(a, 0.98f);
  EXPECT_GT(t.GetPixel(100, 110).r, t.GetPixel(100, 10).r + 0.08f) << "no light from the top";
  auto flat = CodeSprites::RoundedRect("flat", 200, 120, 28, false);
  EXPECT_EQ(flat->texture->GetPixel(100, 110), flat->texture->GetPixel(100, 10));
}

// The app icon goes under a launcher's mask (a circle or a squircle) and on a browser tab: it
// must cover its whole square, keep its picture inside the middle circle the mask keeps, and
// still be a picture when small.
TEST(CodeSprites, AppIconFillsItsSquareAndKeepsItsPictureInsideTheMask) {
  for (int size : {32, 192, 512}) {
    SCOPED_TRACE(size);
    auto s = CodeSprites::AppIcon(size);
    const Texture& t = *s->texture;
    ASSERT_EQ(t.width(), size);
    ASSERT_EQ(t.height(), size);
    const Color sky = t.GetPixel(0, size - 1);
    int block = 0, outsideMask = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Color c = t.GetPixel(x, y);
        ASSERT_GT(c.a, 0.99f) << "see-through at " << x << "," << y;
        // The sky is a blue gradient; anything warm is the block.
        const bool warm = c.r > c.b + 0.15f;
        block += warm;
        const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
        if (warm && dx * dx + dy * dy > 0.4f * 0.4f) ++outsideMask;
      }
    EXPECT_GT(sky.b, sky.r + 0.3f) << "the top corner is not sky";
    EXPECT_GT(block, size * size / 8) << "hardly any block";
    EXPECT_EQ(outsideMask, 0) << "the block reaches past the mask's circle";
  }
}

// The browser build reads the costly pictures from a book made at build time: what it reads under
// the same arguments must be what is drawn, and other arguments must not find it.
TEST(CodeSprites, APictureReadFromTheBookIsThePictureDrawn) {
  const auto draw = [](int width) {
    return std::vector<std::shared_ptr<Sprite>>{
        CodeSprites::RoundedRect("face", width, 40, 12, true), CodeSprites::RoundedRect("card", width, 40, 12, false),
        CodeSprites::SignBadge("pass", true, 64),
        CodeSprites::HolePicture("hole", {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0, 0.4f}}, 64),
        CodeSprites::Make("shape", Color(0.2f, 0.8f, 0.4f, 1), CodeSprites::kStar), HandSprite::Make(48)};
  };
  PictureBook::Clear();
  PictureBook::SetRecording(true);
  const auto drawn = draw(90);
  PictureBook::SetRecording(false);
  const std::string file = (std::filesystem::temp_directory_path() / ("carvemoor-sprites-" + std::to_string(getpid()))).string();
  std::string error;
  ASSERT_TRUE(PictureBook::Save(file, &error)) << error;
  ASSERT_TRUE(PictureBook::Load(file, &error)) << error;
  std::filesystem::remove(file);

  const auto read = draw(90);
  EXPECT_EQ(PictureBook::found(), static_cast<int>(drawn.size()));
  EXPECT_EQ(PictureBook::missed(), 0);
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(drawn[i]->name);
    EXPECT_EQ(read[i]->name, drawn[i]->name);
    EXPECT_EQ(read[i]->texture->width(), drawn[i]->texture->width());
    EXPECT_EQ(read[i]->texture->pixels(), drawn[i]->texture->pixels());
  }
  // A wider face is not the one in the book: drawn.
  CodeSprites::RoundedRect("face", 91, 40, 12, true);
  EXPECT_EQ(PictureBook::missed(), 1);
  PictureBook::Clear();
}
