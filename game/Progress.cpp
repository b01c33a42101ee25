/*
 * Holds the player's progress in memory and carries it to and from a JSON file, with the level and
 * the diamonds kept in Vars. Load sets the path that Save later writes to; until a path is set,
 * Save does nothing and reports success. ToText and FromText are the two halves of the format and
 * must change together. Record, LevelLeft and OpenGift change memory only, so their callers have
 * to save, whereas ResetProgress saves by itself.
 */
#include "game/Progress.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

namespace cm {

namespace {
using json = nlohmann::json;

// Indexed by the number of a Result, so the order must match the enum; ResultNamed's loop bound of
// 4 must match as well.
constexpr const char* kNames[] = {"none", "skipped", "finished", "perfect"};

// Thrown by the helpers below and caught in FromText, where its message becomes the error text.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const json& Field(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) throw Bad(std::string("no \"") + key + "\"");
  return *it;
}

// The range is checked as long long before narrowing, and the upper limit of 1000000000 fits a
// 32-bit int. A value written as 3.0 is refused, since JSON reads it as a floating-point number.
int Count(const json& v, const std::string& what) {
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000000)
    throw Bad(what + " is not a count: " + v.dump());
  return static_cast<int>(v.get<long long>());
}

bool Flag(const json& o, const char* key) {
  const json& v = Field(o, key);
  if (!v.is_boolean()) throw Bad(std::string("\"") + key + "\" is not true or false: " + v.dump());
  return v.get<bool>();
}

std::string Word(const json& v, const std::string& what) {
  if (!v.is_string() || v.get<std::string>().empty()) throw Bad(what + " is not a name: " + v.dump());
  return v.get<std::string>();
}
}  // namespace

// Forgets the file as well, so nothing is written until Load names one again. Level and diamonds
// are left alone; ResetProgress is the one that clears them, and it keeps the settings and the
// file.
void Progress::ResetToDefaults() {
  file.clear();
  best.clear();
  ownedSkins = {kDefaultSkin};
  chosenSkin = kDefaultSkin;
  sound = true;
  vibration = true;
  giftIn = kLevelsPerGift;
}

const char* Progress::Name(Result r) { return kNames[static_cast<int>(r)]; }

std::optional<Progress::Result> Progress::ResultNamed(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i]) return static_cast<Result>(i);
  return std::nullopt;
}

std::string Progress::ToText() {
  json results = json::object();
  // A None entry can be in the map, because Record creates one on first access. It is left out, as
  // BestAt gives None for a missing level anyway.
  for (const auto& [level, r] : best)
    if (r != Result::None) results[std::to_string(level)] = Name(r);
  // Negative values are written as 0: Count refuses them on reading, and one refused value rejects
  // the whole file.
  json out = {{"version", kVersion},
              {"level", std::max(0, Vars::currentLevel.get())},
              {"diamonds", std::max(0, Vars::diamonds)},
              {"best", results},
              {"skins", {{"owned", ownedSkins}, {"chosen", chosenSkin}}},
              {"settings", {{"sound", sound}, {"vibration", vibration}}},
              {"gift_in", giftIn}};
  return out.dump(2) + "\n";
}

bool Progress::FromText(const std::string& text, std::string& error) {
  // With exceptions turned off, broken text comes back as a discarded value instead of a throw.
  json in = json::parse(text, nullptr, false);
  if (in.is_discarded()) {
    error = "not JSON";
    return false;
  }
  // Everything is read into locals and assigned after the last check, so a rejected text leaves
  // the progress in memory untouched.
  try {
    if (!in.is_object()) throw Bad("not a JSON object");
    const json& version = Field(in, "version");
    if (!version.is_number_integer()) throw Bad("\"version\" is not a number: " + version.dump());
    if (version.get<long long>() != kVersion)
      throw Bad("version " + version.dump() + ", this game reads version " + std::to_string(kVersion));
    const int level = Count(Field(in, "level"), "\"level\"");
    const int diamonds = Count(Field(in, "diamonds"), "\"diamonds\"");
    std::map<int, Result> results;
    const json& b = Field(in, "best");
    if (!b.is_object()) throw Bad("\"best\" is not an object of levels");
    for (const auto& [key, value] : b.items()) {
      int n = -1;
      char rest = 0;
      // The extra %c makes sscanf return 2 for "12x", and comparing with the number written back
      // refuses "07" and "+7". Two keys therefore cannot mean the same level.
      if (std::sscanf(key.c_str(), "%d%c", &n, &rest) != 1 || n < 0 || std::to_string(n) != key)
        throw Bad("\"best\": not a level number: \"" + key + "\"");
      std::optional<Result> r = value.is_string() ? ResultNamed(value.get<std::string>()) : std::nullopt;
      if (!r) throw Bad("\"best\": level " + key + ": not perfect, finished or skipped: " + value.dump());
      results[n] = *r;
    }
    const json& skins = Field(in, "skins");
    if (!skins.is_object()) throw Bad("\"skins\" is not an object");
    const json& owned = Field(skins, "owned");
    if (!owned.is_array()) throw Bad("\"skins\": \"owned\" is not a list");
    std::vector<std::string> names;
    for (const json& s : owned) {
      std::string name = Word(s, "\"skins\": an owned skin");
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // Done before the chosen skin is checked, so choosing the default is accepted even if the list
    // leaves it out.
    if (std::find(names.begin(), names.end(), kDefaultSkin) == names.end()) names.insert(names.begin(), kDefaultSkin);
    std::string chosen = Word(Field(skins, "chosen"), "\"skins\": \"chosen\"");
    if (std::find(names.begin(), names.end(), chosen) == names.end())
      throw Bad("\"skins\": the chosen skin \"" + chosen + "\" is not owned");
    const json& settings = Field(in, "settings");
    if (!settings.is_object()) throw Bad("\"settings\" is not an object");
    const bool soundOn = Flag(settings, "sound");
    const bool vibrationOn = Flag(settings, "vibration");
    const int gift = Count(Field(in, "gift_in"), "\"gift_in\"");
    if (gift > kLevelsPerGift) throw Bad("\"gift_in\" is more than " + std::to_string(kLevelsPerGift) + ": " + std::to_string(gift));

    Vars::currentLevel = level;
    Vars::diamonds = diamonds;
    best = std::move(results);
    ownedSkins = std::move(names);
    chosenSkin = chosen;
    sound = soundOn;
    vibration = vibrationOn;
    giftIn = gift;
    return true;
  } catch (const Bad& e) {
    error = e.what();
    return false;
  }
}

bool Progress::Load(const std::string& path) {
  // Set even when the file does not exist yet, so the first Save can create it.
  file = path;
  if (!Storage::Exists(path)) {
    Log::Info("progress: no " + path + " yet; a first launch");
    return false;
  }
  std::string error;
  std::optional<std::string> text = Storage::ReadAllText(path, &error);
  if (text && FromText(*text, error)) {
    Log::Info("progress: level " + std::to_string(Vars::currentLevel.get() + 1) + ", " + std::to_string(Vars::diamonds) +
              " diamonds, from " + path);
    return true;
  }
  // Kept for whoever wants to look at it; the next save writes a good file in its place.
  const std::string aside = path + ".bad";
  // Whether an earlier .bad file is replaced depends on the platform; a failed move is only
  // logged.
  const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
  Log::Error("progress file " + path + ": " + error + "; " +
             (moved ? "kept aside as " + aside : std::string("it could not be moved aside")) + ", starting fresh");
  return false;
}

bool Progress::Save() {
  if (file.empty()) return true;
  std::string error;
  if (Storage::WriteAllTextAtomic(file, ToText(), &error)) return true;
  Log::Error("progress: not saved: " + error);
  return false;
}

void Progress::Record(int level, Result r) {
  if (level < 0) return;
  // Creates the entry as None if the level is new. Results rank by enum order, so skipping a level
  // once finished perfectly leaves it perfect.
  Result& kept = best[level];
  if (r > kept) kept = r;
}

Progress::Result Progress::BestAt(int level) {
  auto it = best.find(level);
  return it == best.end() ? Result::None : it->second;
}

void Progress::LevelLeft() {
  // The countdown stops at 0 and the gift waits there, however many levels follow, until OpenGift
  // starts it again.
  if (giftIn > 0) --giftIn;
}

int Progress::OpenGift() {
  if (giftIn > 0) return 0;
  giftIn = kLevelsPerGift;
  // The diamonds are returned, not added to Vars::diamonds; that is left to the caller.
  return kGiftDiamonds;
}

bool Progress::Owns(const std::string& skin) {
  return std::find(ownedSkins.begin(), ownedSkins.end(), skin) != ownedSkins.end();
}

void Progress::ResetProgress() {
  Vars::currentLevel = 0;
  Vars::diamonds = 0;
  best.clear();
  ownedSkins = {kDefaultSkin};
  chosenSkin = kDefaultSkin;
  giftIn = kLevelsPerGift;
  Save();
}

}  // namespace cm
