// LevelCode: one level line as a short text to send to a friend. "cm1" (the version) followed by
// URL-safe base64 of: the number of cells, a table of the gate texts used, then for each cell
// that is not "0" the count of "0" cells before it, its element code and its gate; and a CRC-32
// of all that. Decoding checks everything and gives the exact line back, or says what is wrong.
// Pure: no scene, no log, no files.
#pragma once

#include <optional>
#include <string>

namespace cm {

class LevelCode {
 public:
  static constexpr const char* kPrefix = "cm1";

  struct Result {
    std::optional<std::string> value;  ///< the code (encoding) or the level line (decoding)
    std::string error;                 ///< why there is none
  };

  /// The code of a level line; an error for a cell a code cannot carry (names the cell).
  static Result Encode(const std::string& line);
  /// The level line of a code; an error for anything but a whole, undamaged code of this version.
  static Result Decode(const std::string& code);
};

}  // namespace cm
