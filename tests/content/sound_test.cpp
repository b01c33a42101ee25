// The sound table: one row for each of the game's sound names, each row's clip rendered through
// the mixer the way the game plays it, and every name in the table and played by code.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "content/SoundSynth.h"
#include "content/SoundTable.h"
#include "platform/audio/AudioMixer.h"

namespace cm {
namespace {

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

float Rms(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(e / static_cast<double>(s.size())));
}

// The effects: every row at the full level (the button click is the soft one).
std::vector<const SoundTable::Sound*> Effects() {
  std::vector<const SoundTable::Sound*> out;
  for (const SoundTable::Sound& s : SoundTable::All())
    if (s.peak == SoundSynth::kPeak) out.push_back(&s);
  return out;
}

const SoundTable::Sound* Row(const std::string& name) {
  for (const SoundTable::Sound& s : SoundTable::All())
    if (*s.name == name) return &s;
  return nullptr;
}

TEST(Sounds, EveryEffectIsShortAudibleInRangeAndItsOwn) {
  const float minus3dB = std::pow(10.0f, -3.0f / 20.0f);
  std::set<std::vector<float>> distinct;
  ASSERT_GE(Effects().size(), 10u);
  for (const SoundTable::Sound* row : Effects()) {
    const std::string& n = *row->name;
    SCOPED_TRACE(n);
    auto clip = SoundTable::Make(*row);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), n);
    EXPECT_EQ(clip->frequency(), SoundSynth::kRate);
    EXPECT_GT(clip->length(), 0.08f);
    EXPECT_LT(clip->length(), 0.6f);
    const auto& s = clip->data();
    EXPECT_LE(Peak(s), minus3dB) << "peaks at -3 dBFS or lower";
    EXPECT_GT(Peak(s), 0.5f) << "every clip is as loud as the others";
    EXPECT_GT(Rms(s), 0.05f) << "not a lone spike";
    // Starts and ends on silence: no click at either edge.
    EXPECT_LT(std::fabs(s.front()), 0.05f);
    const size_t tail = static_cast<size_t>(0.003f * SoundSynth::kRate);
    EXPECT_LT(Peak(s, s.size() - tail), 0.02f);
    distinct.insert(s);
  }
  EXPECT_EQ(distinct.size(), Effects().size());
}

// Each sound through the mixer at the pitches the game draws (and an octave up, the top of the
// perfect run): it lasts its length over the pitch, is heard, and stays below full scale.
TEST(Sounds, EachRendersThroughTheMixerAtEveryPitchTheGameUses) {
  constexpr int kOut = 44100;
  for (const SoundTable::Sound* row : Effects()) {
    const std::string& n = *row->name;
    auto clip = SoundTable::Make(*row);
    for (float pitch : {0.95f, 1.0f, 1.05f, 2.1f}) {
      SCOPED_TRACE(n + " at " + std::to_string(pitch));
      AudioMixer mixer(kOut);
      mixer.Play(clip, 0.8f, pitch);
      std::vector<float> buf;
      std::vector<float> block(2 * 256);
      int frames = 0;
      while (mixer.voiceCount() > 0 && frames < 4 * kOut) {
        mixer.Mix(block.data(), 256);
        buf.insert(buf.end(), block.begin(), block.end());
        frames += 256;
      }
      const float expected = clip->length() / pitch;
      EXPECT_NEAR(static_cast<float>(frames) / kOut, expected, 256.0f / kOut + 1e-3f);
      EXPECT_LT(Peak(buf), 1.0f);
      EXPECT_GT(Peak(buf), 0.3f);
      EXPECT_GT(Rms(buf), 0.03f);
    }
  }
}

// The button click: short and soft, well under every effect it may overlap, without a step at
// either end; through the mixer, pressed many times over a loud effect, the limiter keeps the
// sum below full scale.
TEST(Sounds, TheButtonClickIsShortSoftAndStaysUnderTheLimiter) {
  ASSERT_NE(Row("click"), nullptr);
  auto click = SoundTable::Make(*Row("click"));
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name(), "click");
  EXPECT_LT(click->length(), 0.06f);
  EXPECT_GT(click->length(), 0.01f);
  const auto& s = click->data();
  EXPECT_LE(Peak(s), 0.5f * SoundSynth::kPeak) << "louder than soft";
  EXPECT_GT(Peak(s), 0.1f) << "too quiet to hear";
  EXPECT_LT(std::fabs(s.front()), 0.05f);
  EXPECT_LT(Peak(s, s.size() - static_cast<size_t>(0.002f * SoundSynth::kRate)), 0.02f);
  for (const SoundTable::Sound* row : Effects()) EXPECT_NE(SoundTable::Make(*row)->data(), s) << *row->name;

  ASSERT_NE(Row("collision"), nullptr);
  AudioMixer mixer(44100);
  mixer.Play(SoundTable::Make(*Row("collision")), 1.0f, 1.0f);
  for (int i = 0; i < AudioMixer::kMaxCopies; ++i) mixer.Play(click, 1.0f, 1.0f);
  std::vector<float> block(2 * 2048);
  mixer.Mix(block.data(), 2048);
  EXPECT_LT(Peak(block), 1.0f);
  EXPECT_GT(Peak(block), SoundSynth::kPeak) << "the click adds nothing to the effect";
}

std::string Read(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The names are read from SoundNames' declarations and the code from the source tree: a name
// declared without its row (it would play nothing), a row that no code plays, a row marked
// unplayed that code now plays, or a PlaySound call that spells its name out, each fails.
TEST(Sounds, EveryNameHasOneRowAndCodePlaysEveryRowByItsName) {
  namespace fs = std::filesystem;
  const fs::path root = CARVEMOOR_SOURCE_DIR;
  const fs::path namesFile = root / "game/SoundNames.h";
  const fs::path tableFile = root / "content/SoundTable.cpp";
  const std::string declared = Read(namesFile);
  const std::regex decl(R"re(static inline std::string (\w+) = "([^"]*)";)re");
  std::map<std::string, std::string> fieldOf;  // name -> the field that holds it
  for (auto m = std::sregex_iterator(declared.begin(), declared.end(), decl); m != std::sregex_iterator(); ++m)
    fieldOf[(*m)[2]] = (*m)[1];
  ASSERT_GE(fieldOf.size(), 11u) << "the declarations in " << namesFile << " were not found";

  std::map<std::string, int> rows;
  for (const SoundTable::Sound& s : SoundTable::All()) {
    ++rows[*s.name];
    EXPECT_FALSE(s.layers.empty()) << *s.name << " has no synthesis";
    EXPECT_TRUE(fieldOf.count(*s.name)) << *s.name << " is not one of SoundNames' names";
  }
  for (const auto& [name, field] : fieldOf)
    EXPECT_EQ(rows[name], 1) << "SoundNames::" << field << " (\"" << name << "\") wants one row in the sound table";

  // Which fields the code names, comments left out; the declarations and the table do not count.
  std::set<std::string> named;
  std::vector<std::string> spelled;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    const std::string dir = top.path().filename().string();
    if (!top.is_directory() || dir[0] == '.' || dir.rfind("build", 0) == 0 || dir == "tests" || dir == "bench" ||
        dir == "fuzz")
      continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
      const fs::path& p = e.path();
      if (!e.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
      if (fs::equivalent(p, namesFile) || fs::equivalent(p, tableFile)) continue;
      std::ifstream f(p);
      for (std::string line; std::getline(f, line);) {
        line = line.substr(0, line.find("//"));
        for (const std::string prefix : {"SoundNames::", "SoundController::"})
          for (size_t at = line.find(prefix); at != std::string::npos; at = line.find(prefix, at + 1)) {
            size_t end = at + prefix.size();
            while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
            named.insert(line.substr(at + prefix.size(), end - at - prefix.size()));
          }
        if (line.find("PlaySound(\"") != std::string::npos) spelled.push_back(fs::relative(p, root).string());
      }
    }
  }
  for (const SoundTable::Sound& s : SoundTable::All()) {
    if (!fieldOf.count(*s.name)) continue;
    const std::string& field = fieldOf[*s.name];
    if (s.unplayed)
      EXPECT_FALSE(named.count(field)) << field << " is played now: drop its mark of unplayed";
    else
      EXPECT_TRUE(named.count(field)) << "no code plays " << field << " (\"" << *s.name << "\")";
  }
  EXPECT_TRUE(spelled.empty()) << "a sound played by a spelled-out name in " << ::testing::PrintToString(spelled);
}

}  // namespace
}  // namespace cm
