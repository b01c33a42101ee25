/*
 * Holds textures as planes of bytes in one buffer, with an index from key to size and offset. Load
 * reads a whole file into the buffer and indexes it in place, KeepTexture appends new planes
 * behind those bytes, and FindTexture copies a page out into a fresh texture. Save writes from the
 * index, so bytes that no page points at any more stay out of the file.
 */
#include "platform/render/PictureBook.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/core/Storage.h"

namespace cm {

namespace {
constexpr char kMagic[] = "CMPB1\n";
// The array ends in a null that is not part of the file: 7 bytes less 1 leaves 6.
constexpr size_t kMagicSize = sizeof kMagic - 1;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  // Low byte first on any machine: 0x0102 goes out as 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads through a file's bytes, failing once past its end.
struct Reader {
  const std::vector<uint8_t>& b;
  size_t at = 0;
  bool ok = true;
  bool Has(size_t n) {
    // `at` never passes the end, so this subtraction cannot wrap, as `at + n` might. A failure
    // sticks: later calls return false even for bytes that would fit.
    if (b.size() - at < n) ok = false;
    return ok;
  }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    at += 4;
    return v;
  }
  uint32_t U16() {
    if (!Has(2)) return 0;
    const uint32_t v = b[at] | (static_cast<uint32_t>(b[at + 1]) << 8);
    at += 2;
    return v;
  }
};
}  // namespace

std::map<std::string, PictureBook::Page>& PictureBook::pages() {
  static std::map<std::string, Page> p;
  return p;
}

std::vector<uint8_t>& PictureBook::store() {
  static std::vector<uint8_t> s;
  return s;
}

void PictureBook::Clear() {
  pages().clear();
  store().clear();
  // The recording switch keeps its state, so pages can be recorded on top of a loaded book.
  found_ = missed_ = 0;
}

bool PictureBook::Load(const std::string& path, std::string* error) {
  Clear();
  // Clears again, so pages read before the fault do not stay behind as half a book.
  auto fail = [&](const std::string& why) {
    Clear();
    if (error) *error = "picture book " + path + ": " + why;
    return false;
  };
  // Read in one piece: the book is megabytes, read at every start.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(std::strerror(errno));
  std::vector<uint8_t>& b = store();
  const long length = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  if (length >= 0) b.resize(static_cast<size_t>(length));
  const bool readFailed = length < 0 || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(b.data(), 1, b.size(), f) != b.size();
  std::fclose(f);
  if (readFailed) return fail("cannot be read");
  if (b.size() < kMagicSize || std::memcmp(b.data(), kMagic, kMagicSize) != 0) return fail("not a picture book");
  Reader r{b, kMagicSize};
  while (r.ok && r.at < b.size()) {
    const uint32_t keySize = r.U16();
    if (!r.Has(keySize)) break;
    std::string key(reinterpret_cast<const char*>(b.data() + r.at), keySize);
    r.at += keySize;
    Page p;
    p.width = static_cast<int>(r.U32());
    p.height = static_cast<int>(r.U32());
    p.channels = static_cast<int>(r.U32());
    const uint32_t size = r.U32();
    // Also catches a cut among the four numbers above: they read as 0 and `ok` stays false, so the
    // file is reported as cut short and not as having a page with 0 channels.
    if (!r.Has(size)) break;
    if (p.channels != 1 && p.channels != 4)
      return fail("page \"" + key + "\" has " + std::to_string(p.channels) + " channels");
    // Multiplied in 64 bits: cut to 32, 65536 x 65536 x 1 would come to 0 and match an empty page.
    if (static_cast<uint64_t>(p.width) * p.height * p.channels != size)
      return fail("page \"" + key + "\" holds " + std::to_string(size) + " bytes, not " + std::to_string(p.width) + "x" +
                  std::to_string(p.height) + "x" + std::to_string(p.channels));
    // An offset and not a pointer, since the buffer may move when KeepTexture grows it.
    p.at = r.at;
    r.at += size;
    pages()[key] = std::move(p);
  }
  // The message is built before fail() clears the pages, so it still counts the ones read whole.
  if (!r.ok) return fail("cut short after " + std::to_string(pages().size()) + " pages");
  return true;
}

bool PictureBook::Save(const std::string& path, std::string* error) {
  std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
  for (const auto& [key, p] : pages()) {
    // Two bytes are enough: KeepTexture refuses keys over 0xFFFF bytes, and loaded keys had a
    // 16-bit length.
    out.push_back(static_cast<uint8_t>(key.size()));
    out.push_back(static_cast<uint8_t>(key.size() >> 8));
    out.insert(out.end(), key.begin(), key.end());
    PutU32(out, static_cast<uint32_t>(p.width));
    PutU32(out, static_cast<uint32_t>(p.height));
    PutU32(out, static_cast<uint32_t>(p.channels));
    PutU32(out, static_cast<uint32_t>(p.size()));
    out.insert(out.end(), store().data() + p.at, store().data() + p.at + p.size());
  }
  return Storage::WriteAllBytes(path, out, error);
}

std::shared_ptr<Texture> PictureBook::FindTexture(const std::string& key) {
  const auto it = pages().find(key);
  if (it == pages().end()) {
    ++missed_;
    return nullptr;
  }
  ++found_;
  const Page& p = it->second;
  // Starts white with no alpha, so a one-channel page has only its alpha to fill in.
  auto tex = Texture::Create(p.width, p.height, Color(1, 1, 1, 0));
  std::vector<uint8_t>& px = tex->pixels();
  const size_t n = static_cast<size_t>(p.width) * p.height;
  const uint8_t* planes = store().data() + p.at;
  if (p.channels == 1) {
    for (size_t i = 0; i < n; ++i) px[i * 4 + 3] = planes[i];
  } else {
    // With 2 pixels, the second one's green is planes[1 * 2 + 1] and goes to px[5].
    for (int c = 0; c < 4; ++c)
      for (size_t i = 0; i < n; ++i) px[i * 4 + c] = planes[c * n + i];
  }
  tex->name = key;
  tex->Apply();
  return tex;
}

const std::shared_ptr<Texture>& PictureBook::KeepTexture(const std::string& key, const std::shared_ptr<Texture>& texture) {
  if (!recording_ || !texture || key.size() > 0xFFFF) return texture;
  Page p;
  p.width = texture->width();
  p.height = texture->height();
  const std::vector<uint8_t>& px = texture->pixels();
  const size_t n = static_cast<size_t>(p.width) * p.height;
  bool white = true;
  // Stops at the first pixel that is not white. Alpha is not looked at, so a clear pixel with
  // black colour still makes the page four planes.
  for (size_t i = 0; i < n && white; ++i) white = px[i * 4] == 255 && px[i * 4 + 1] == 255 && px[i * 4 + 2] == 255;
  p.channels = white ? 1 : 4;
  p.at = store().size();
  store().resize(p.at + p.size());
  // Taken after the resize, which may move the buffer. A page recorded again under its key leaves
  // its old planes unused until Clear.
  uint8_t* planes = store().data() + p.at;
  for (int c = 0; c < p.channels; ++c)
    for (size_t i = 0; i < n; ++i) planes[c * n + i] = px[i * 4 + (white ? 3 : c)];
  pages()[key] = p;
  return texture;
}

void PictureBook::Drop(const std::string& prefix) {
  // Only index entries go; their bytes stay in the buffer. An empty prefix matches every key.
  for (auto it = pages().begin(); it != pages().end();)
    it = it->first.compare(0, prefix.size(), prefix) == 0 ? pages().erase(it) : std::next(it);
}

}  // namespace cm
