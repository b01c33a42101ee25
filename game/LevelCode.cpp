/*
 * Converts a level line to a compact text code and back. Encode stores each piece with the number
 * of empty cells before it, keeps gate names once in a table, adds a checksum, and writes the
 * bytes as 64-character text behind a prefix. Decode undoes these steps in reverse, testing the
 * checksum before Reader takes the payload apart. Both report failure as a reason in the Result,
 * and they must agree on the code order, the alphabet and the byte layout.
 */
#include "game/LevelCode.h"

#include <cstdint>
#include <vector>

#include "game/LevelTable.h"

namespace cm {

namespace {

// The index in this list is what a code stores, so BL is 2. Reordering or inserting entries would
// make existing codes decode to other pieces; four bits leave room for 16.
const char* const kCodes[] = {"V", "H", "BL", "RT", "BR", "LT", "TR", "LB", "TL", "RB"};
constexpr int kCodeCount = 10;
constexpr size_t kMaxCells = 10000;  // far beyond any grid; bounds what a forged code can ask for
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, which applies the
    // CRC-32 polynomial only when that bit is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes seven bits per byte, lowest first, with the top bit meaning that more follow: 300 becomes
// 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& out, size_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

std::string Base64(const std::vector<uint8_t>& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t n = static_cast<uint32_t>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<uint32_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= in[i + 2];
    // No padding is written: one leftover byte takes two characters and two take three.
    const size_t chars = i + 2 < in.size() ? 4 : i + 1 < in.size() ? 3 : 2;
    for (size_t k = 0; k < chars; ++k) out += kAlphabet[(n >> (18 - 6 * k)) & 63];
  }
  return out;
}

// Reads the payload; every read past its end marks it damaged.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool bad = false;
  bool more() const { return at < bytes.size(); }
  uint8_t Byte() {
    if (at >= bytes.size()) {
      // Reading on after the end yields zeros, so a caller can take several values and test bad
      // once afterwards.
      bad = true;
      return 0;
    }
    return bytes[at++];
  }
  size_t Varint() {
    size_t v = 0;
    // Four bytes, 28 bits, is the limit; if the fourth still announces another, the value is
    // rejected.
    for (int shift = 0; shift < 28; shift += 7) {
      uint8_t b = Byte();
      v |= static_cast<size_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    bad = true;
    return 0;
  }
};

LevelCode::Result Fail(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

LevelCode::Result LevelCode::Encode(const std::string& line) {
  if (line.empty()) return Fail("an empty level has no code");
  std::vector<std::string> cells = LevelTable::Cells(line);
  if (cells.size() > kMaxCells) return Fail("a level of " + std::to_string(cells.size()) + " cells is too long for a code");
  std::vector<std::string> gates;
  struct Entry {
    size_t zeros;
    int code, gate;  // gate -1: none
  };
  std::vector<Entry> entries;
  size_t zeros = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string& cell = cells[i];
    if (cell == "0") {
      // Empty cells are counted for the next piece. "0,0,V_,0" gives a count of 4 and one entry
      // with two zeros; the last empty cell is implied by the count.
      ++zeros;
      continue;
    }
    std::vector<std::string> parts = LevelTable::Split(cell, '_');
    int code = -1;
    for (int k = 0; k < kCodeCount; ++k)
      if (parts[0] == kCodes[k]) code = k;
    // Only what the editor writes: a known code, one "_", and a gate text.
    bool control = false;
    for (unsigned char ch : cell) control = control || ch < 0x20 || ch == 0x7f;
    if (code < 0 || parts.size() != 2 || control)
      return Fail("cell " + std::to_string(i) + " " + LevelTable::Quote(cell) +
                  " cannot go into a code (an element code, \"_\" and a gate are all a code holds)");
    int gate = -1;
    if (!parts[1].empty()) {
      for (size_t g = 0; g < gates.size(); ++g)
        if (gates[g] == parts[1]) gate = static_cast<int>(g);
      if (gate < 0) {
        // The number of names and the length of each are written as single bytes, which sets both
        // limits.
        if (gates.size() == 255 || parts[1].size() > 255) return Fail("too many or too long gate names for a code");
        gate = static_cast<int>(gates.size());
        gates.push_back(parts[1]);
      }
    }
    entries.push_back({zeros, code, gate});
    zeros = 0;
  }
  std::vector<uint8_t> bytes;
  PutVarint(bytes, cells.size());
  bytes.push_back(static_cast<uint8_t>(gates.size()));
  for (const std::string& g : gates) {
    bytes.push_back(static_cast<uint8_t>(g.size()));
    bytes.insert(bytes.end(), g.begin(), g.end());
  }
  for (const Entry& e : entries) {
    PutVarint(bytes, e.zeros);
    // Low four bits the element code; high four the gate (0 none, 1-14 the first 14, 15: a byte follows).
    const int g = e.gate < 0 ? 0 : e.gate < 14 ? e.gate + 1 : 15;
    bytes.push_back(static_cast<uint8_t>(e.code | g << 4));
    if (g == 15) bytes.push_back(static_cast<uint8_t>(e.gate));
  }
  const uint32_t crc = Crc32(bytes);
  for (int k = 3; k >= 0; --k) bytes.push_back(static_cast<uint8_t>(crc >> (8 * k)));
  return {std::string(kPrefix) + Base64(bytes), ""};
}

LevelCode::Result LevelCode::Decode(const std::string& raw) {
  // Pasted text often brings spaces or a line end along.
  size_t b = raw.find_first_not_of(" \t\r\n"), e = raw.find_last_not_of(" \t\r\n");
  const std::string code = b == std::string::npos ? "" : raw.substr(b, e - b + 1);
  if (code.empty()) return Fail("no level code given");
  if (code.compare(0, 2, "cm") != 0) return Fail("not a level code (a level code starts with \"cm1\")");
  if (code.size() < 3 || code[2] != '1')
    return Fail("a level code of another version (\"" + code.substr(0, 3) + "\"); this game reads \"cm1\" codes");
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 3; i < code.size(); ++i) {
    const char c = code[i];
    const char* p = c ? std::char_traits<char>::find(kAlphabet, 64, c) : nullptr;
    if (!p)
      return Fail("damaged level code: character " + std::to_string(i + 1) + " (" + LevelTable::Quote(std::string(1, c)) +
                  ") is not part of a level code");
    acc = (acc << 6) | static_cast<uint32_t>(p - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(acc >> bits));
      // Keeps only the bits not yet written, so acc stays small however long the code is.
      acc &= (1u << bits) - 1;
    }
  }
  // Six bits left over mean a lone last character, which cannot hold a byte. The six bytes are the
  // least possible: four of checksum, one of level size, one of gate count.
  if (bits >= 6 || bytes.size() < 6) return Fail("damaged level code: it is cut short");
  uint32_t stored = 0;
  for (size_t k = bytes.size() - 4; k < bytes.size(); ++k) stored = stored << 8 | bytes[k];
  bytes.resize(bytes.size() - 4);
  if (Crc32(bytes) != stored) return Fail("damaged level code: its check does not match (a character changed, added or lost)");

  Reader r{bytes};
  const size_t count = r.Varint();
  // The upper limit also bounds the memory reserved below and the final padding with empty cells.
  if (r.bad || count == 0 || count > kMaxCells) return Fail("damaged level code: no level size in it");
  std::vector<std::string> gates(r.Byte());
  for (std::string& g : gates) {
    const size_t n = r.Byte();
    for (size_t k = 0; k < n; ++k) g += static_cast<char>(r.Byte());
    bool control = false;
    for (unsigned char ch : g) control = control || ch < 0x20 || ch == 0x7f;
    // A comma or "_" inside a name would split the rebuilt line at the wrong place when it is read
    // as cells.
    if (g.empty() || control || g.find_first_of(",_") != std::string::npos)
      return Fail("damaged level code: a gate name in it cannot be");
  }
  std::vector<std::string> cells;
  cells.reserve(count);
  while (!r.bad && r.more()) {
    const size_t zeros = r.Varint();
    const uint8_t packed = r.Byte();
    const int code = packed & 15, g = packed >> 4;
    // For g = 0 the subtraction wraps to a huge value, which is never used because both uses below
    // test g first.
    const size_t gate = g == 15 ? r.Byte() : static_cast<size_t>(g) - 1;
    // The cell total is tested before the zeros are inserted, so a long run cannot grow the list
    // beyond count.
    if (r.bad || code >= kCodeCount || (g != 0 && gate >= gates.size()) || cells.size() + zeros + 1 > count)
      return Fail("damaged level code: its cells do not add up");
    cells.insert(cells.end(), zeros, "0");
    cells.push_back(std::string(kCodes[code]) + "_" + (g == 0 ? "" : gates[gate]));
  }
  // Needed when the loop never ran, as with a payload that ends before its gate count.
  if (r.bad) return Fail("damaged level code: its cells do not add up");
  // Restores the empty cells after the last piece, which Encode does not store.
  cells.resize(count, "0");
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
  return {line, ""};
}

}  // namespace cm
