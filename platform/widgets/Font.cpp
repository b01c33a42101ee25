/*
 * Loads a TrueType font into one baked atlas and lays out text as quads that sample it. Load bakes
 * a fixed character range at kBakeSize and keeps each glyph's box and advance; measuring and
 * layout scale those numbers to the wanted size, so no size needs its own atlas. Default and Bold
 * find and load their font once per process and share it.
 */
#include "platform/widgets/Font.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#ifdef CARVEMOOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace cm {

namespace {
// Index 0 of glyphs_ is this character, so glyph() subtracts it from the code point.
constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255

bool Readable(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return f.good();
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes read as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte tells how many bytes follow; -1 marks a continuation byte standing where a lead
  // byte is expected.
  int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
  if (extra < 0) return '?';
  // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the payload 3; the loop
  // then makes 3 * 64 + 41 = 233.
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded on its own in the next call.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(NextCodepoint(s, i));
  return out;
}
}  // namespace

std::string Font::FindDefaultPath(bool bold) {
#ifdef CARVEMOOR_HAVE_FONTCONFIG
  if (FcInit()) {
    std::string found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (pat) {
      FcConfigSubstitute(nullptr, pat, FcMatchPattern);
      FcDefaultSubstitute(pat);
      FcResult res;
      FcPattern* match = FcFontMatch(nullptr, pat, &res);
      if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // Fontconfig answers with its closest match even when the wanted font is absent, so family
        // and weight are checked before the file is accepted. The strings belong to the pattern,
        // so the path is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(family)).find("DejaVu Sans") != std::string::npos &&
            (std::string(reinterpret_cast<char*>(file)).find("Bold") != std::string::npos) == bold)
          found = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pat);
    }
    FcFini();
    if (!found.empty() && Readable(found)) return found;
  }
#endif
  // Reached when fontconfig is not built in or gave no usable file.
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/"})
    if (Readable(dir + file)) return dir + file;
  return "";
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    Log::Error("Font: cannot read \"" + path + "\"");
    return nullptr;
  }
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The font info points into ttf, which must stay alive until the metrics are read at the end.
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::Error("Font: \"" + path + "\" is not a TrueType font");
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  font->path_ = path;
  std::vector<stbtt_bakedchar> baked(kCount);
  int w = 512, h = 512;
  std::vector<unsigned char> bitmap;
  // Tries growing atlases, doubling the smaller side: 512 x 512, 1024 x 512, 1024 x 1024. A
  // positive result means every character fitted; the loop gives up when a width of 4096 still
  // fails.
  for (;;) {
    bitmap.assign(static_cast<size_t>(w) * h, 0);
    int r = stbtt_BakeFontBitmap(ttf.data(), 0, kBakeSize, bitmap.data(), w, h, kFirst, kCount, baked.data());
    if (r > 0) break;
    if (w >= 4096) {
      Log::Error("Font: \"" + path + "\" does not fit a 4096 atlas");
      return nullptr;
    }
    (w <= h ? w : h) *= 2;
  }
  // The atlas is stored bottom-up like every texture; glyph rectangles stay in bake rows (top-down).
  font->atlas_ = Texture::Create(w, h, Color(1, 1, 1, 0));
  auto& px = font->atlas_->pixels();
  // Writes coverage to the alpha byte only, leaving the colour white, and flips the rows: bake row
  // 0 lands in the last texture row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + 3] = bitmap[static_cast<size_t>(y) * w + x];
  font->atlas_->name = "FontAtlas";
  font->atlas_->Apply();
  for (const auto& b : baked)
    font->glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                             static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  font->ascent_ = ascent * scale;
  font->descent_ = descent * scale;
  // The descent is normally negative, being below the baseline, so subtracting it adds to the
  // height.
  font->lineHeight_ = (ascent - descent + gap) * scale;
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static std::once_flag once;
  std::call_once(once, [] {
    std::string p = FindDefaultPath();
    if (!p.empty()) font = Load(p);
    if (!font) {
      Log::Warning("Font: DejaVu Sans not found; text has no glyphs");
      // An empty font rather than null, so callers can test empty() and the warning appears only
      // once.
      font = std::make_shared<Font>();
    }
  });
  return font;
}

std::shared_ptr<Font> Font::Bold() {
  static std::shared_ptr<Font> font;
  static std::once_flag once;
  std::call_once(once, [] {
    std::string p = FindDefaultPath(true);
    if (!p.empty()) font = Load(p);
    if (!font) font = Default();
  });
  return font;
}

const Font::Glyph* Font::glyph(uint32_t cp) const {
  if (glyphs_.empty()) return nullptr;
  // Characters outside the baked range appear as '?', which keeps the index valid.
  if (cp < static_cast<uint32_t>(kFirst) || cp >= static_cast<uint32_t>(kFirst + kCount)) cp = '?';
  return &glyphs_[cp - kFirst];
}

float Font::MeasureWidth(const std::string& text, float pixelSize) const {
  float w = 0;
  for (uint32_t cp : Decode(text))
    if (const Glyph* g = glyph(cp)) w += g->advance;
  // Advances are stored at bake size. No kerning is added, which matches how Layout moves its pen.
  return w * pixelSize / kBakeSize;
}

std::vector<GlyphQuad> Font::Layout(const std::string& text, float pixelSize, const Rect& box, TextAnchor alignment,
                                    bool wrap) const {
  std::vector<GlyphQuad> out;
  if (glyphs_.empty() || pixelSize <= 0) return out;
  const float k = pixelSize / kBakeSize;
  auto advance = [&](uint32_t cp) {
    const Glyph* g = glyph(cp);
    return g ? g->advance * k : 0.0f;
  };

  // Break into lines: hard breaks at '\n', soft breaks at the last space that keeps the width.
  std::vector<std::vector<uint32_t>> lines(1);
  float width = 0;
  size_t lastSpace = std::string::npos;
  for (uint32_t cp : Decode(text)) {
    auto& line = lines.back();
    if (cp == '\n') {
      lines.emplace_back();
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    float a = advance(cp);
    // A space may hang over the edge, and a line takes at least one character, so a narrow box
    // still makes progress. With advances of 10 and a width of 65, the last b of "aaa bbb" would
    // reach 70: "aaa" stays, "bb" moves down and the new width is 20 before that b is added.
    if (wrap && width + a > box.width && !line.empty() && cp != ' ') {
      std::vector<uint32_t> rest;
      // Without a space in the line, rest stays empty and the word is split before this character.
      if (lastSpace != std::string::npos) {
        rest.assign(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
        line.resize(lastSpace);
      }
      lines.push_back(rest);
      width = 0;
      for (uint32_t c : rest) width += advance(c);
      lastSpace = std::string::npos;
    }
    // Measured after any wrap, so the index refers to the line that receives the space.
    if (cp == ' ') lastSpace = lines.back().size();
    lines.back().push_back(cp);
    width += a;
  }

  const float lh = lineHeight_ * k;
  const float total = lh * static_cast<float>(lines.size());
  // The alignment value counts through a 3 by 3 grid row by row: 4 gives column 1 and row 1,
  // centred both ways.
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = box.yMax();
  // With a box 100 high and 40 of text, the first line starts 30 below the top edge.
  if (row == 1) top -= (box.height - total) * 0.5f;
  if (row == 2) top -= box.height - total;
  const float aw = static_cast<float>(atlas_->width()), ah = static_cast<float>(atlas_->height());
  for (size_t li = 0; li < lines.size(); ++li) {
    float lw = 0;
    for (uint32_t cp : lines[li]) lw += advance(cp);
    float pen = box.x;
    if (col == 1) pen += (box.width - lw) * 0.5f;
    if (col == 2) pen += box.width - lw;
    float baseline = top - ascent_ * k - lh * static_cast<float>(li);
    for (uint32_t cp : lines[li]) {
      const Glyph* g = glyph(cp);
      // Glyphs without ink, such as the space, add no quad but still move the pen.
      if (g->x1 > g->x0 && g->y1 > g->y0) {
        float x0 = pen + g->xoff * k;
        // The bake offset counts downwards from the baseline while screen y grows upwards, hence
        // the subtraction.
        float yTop = baseline - g->yoff * k;
        float gw = (g->x1 - g->x0) * k, gh = (g->y1 - g->y0) * k;
        // V is flipped to match the bottom-up atlas: bake row 128 of 512 becomes 0.75.
        out.push_back({{x0, yTop - gh, gw, gh}, {g->x0 / aw, 1.0f - g->y1 / ah, g->x1 / aw, 1.0f - g->y0 / ah}, cp});
      }
      pen += g->advance * k;
    }
  }
  return out;
}

}  // namespace cm
