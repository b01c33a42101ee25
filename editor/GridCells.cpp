/*
 * Translates between the grid's cell buttons and a level line, a comma-separated list in row
 * order. Fill turns the text into pieces and gates through the palette, and Line and CheckLine
 * read them back from the cells' children, so those children are the record of what the grid
 * holds. Entries beyond the grid wait in a tail that both lines append. Snapshot and Restore carry
 * the cells' content by position and leave the tail out. Tint works from the colours that
 * RememberColours stored.
 */
#include "editor/GridCells.h"

#include <algorithm>

#include "editor/ElementControll.h"
#include "game/AddObjects.h"
#include "game/LevelTable.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"

namespace cm {

namespace {

// The separator goes before each part but the first: "0", "A1_G", "0" become "0,A1_G,0", and an
// empty list gives "".
std::string Join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

AddObjects* Holder(SceneObject* cell, const std::string& child) {
  SceneObject* c = ElementControll::Child(cell, child);
  return c ? c->GetBehaviour<AddObjects>() : nullptr;
}

}  // namespace

int GridCells::Count() const {
  int n = 0;
  for (auto& [r, cells] : rows_) n += static_cast<int>(cells.size());
  return n;
}

// Each row passed takes its length off the index: with rows of 10, index 23 becomes 13, then 3,
// and lands on the fourth cell of the third row. Rows come in ascending key order. The index must
// be 0 or more; one past the end gives null.
SceneObject* GridCells::Cell(int index) const {
  for (auto& [r, cells] : rows_) {
    if (index < static_cast<int>(cells.size())) return cells[index].get();
    index -= static_cast<int>(cells.size());
  }
  return nullptr;
}

std::shared_ptr<Sprite> GridCells::ElementSprite(const std::string& code) {
  std::shared_ptr<Texture> tex = Resources::LoadTexture("Editor/" + code);
  if (!tex) {
    // Still shown (and saved back as it was), so a level with an odd code loses nothing.
    Log::Warning("editor: no picture \"Editor/" + code + "\" for element code \"" + code + "\"");
    tex = Texture::Create(8, 8, Color(0.5f, 0.5f, 0.5f, 0.8f));
  }
  std::shared_ptr<Sprite> s = Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                             {0.5f, 0.5f}, 100.0f);
  // Text and Snapshot read the code back from this name, so the code survives even when the grey
  // picture stands in.
  s->name = code;
  return s;
}

// A piece "A1" with gate "G" reads "A1_G", and without a gate "A1_". A cell with no piece reads
// "0" even when it has a gate.
std::string GridCells::Text(SceneObject* cell) {
  AddObjects* img = Holder(cell, "ElementImg");
  if (!img) return "0";
  std::string code = img->MyImg && img->MyImg->sprite ? img->MyImg->sprite->name : "";
  AddObjects* desc = Holder(cell, "DescText");
  return code + "_" + (desc && desc->MyText ? desc->MyText->text : "");
}

std::string GridCells::Line() const {
  std::vector<std::string> cells;
  for (auto& [r, row] : rows_)
    for (const Ref<SceneObject>& c : row) cells.push_back(Text(c.get()));
  for (const std::string& extra : tail_) cells.push_back(extra);
  return Join(cells, ',');
}

std::string GridCells::CheckLine() const {
  // A gate without an element is on the grid but not in the file: the check must see it.
  std::vector<std::string> cells;
  for (auto& [r, row] : rows_)
    for (const Ref<SceneObject>& c : row) {
      std::string text = Text(c.get());
      // A gate child with an empty text leaves the plain "0", since PutGate adds the child for an
      // empty text too.
      if (text == "0")
        if (AddObjects* desc = Holder(c.get(), "DescText"); desc && desc->MyText && !desc->MyText->text.empty())
          text = "0_" + desc->MyText->text;
      cells.push_back(text);
    }
  for (const std::string& extra : tail_) cells.push_back(extra);
  return Join(cells, ',');
}

std::string GridCells::EmptyLine() const {
  // Each row is taken to be as long as the first: 16 rows of 10 give 160 zeros.
  const size_t cells = rows_.empty() ? 0 : rows_.begin()->second.size() * rows_.size();
  return Join(std::vector<std::string>(cells, "0"), ',');
}

GridCells::State GridCells::Snapshot() const {
  State state;
  for (auto& [r, row] : rows_)
    for (const Ref<SceneObject>& c : row) {
      // The flags are kept apart from the strings, so a child without a sprite or text still
      // differs from no child at all.
      CellContent cc;
      if (AddObjects* img = Holder(c.get(), "ElementImg")) {
        cc.hasElement = true;
        cc.code = img->MyImg && img->MyImg->sprite ? img->MyImg->sprite->name : "";
      }
      if (AddObjects* desc = Holder(c.get(), "DescText")) {
        cc.hasGate = true;
        cc.gate = desc->MyText ? desc->MyText->text : "";
      }
      state.push_back(cc);
    }
  return state;
}

void GridCells::Restore(const State& state) {
  State now = Snapshot();
  // Stops at the shorter of the two, so cells the state does not cover are left alone.
  for (size_t i = 0; i < state.size() && i < now.size(); ++i) {
    // Cells that already match keep their children instead of having them rebuilt.
    if (state[i] == now[i]) continue;
    SceneObject* cell = Cell(static_cast<int>(i));
    // Both children go first, because the Put calls below run only for what the state holds; a
    // cell that was empty must end up empty.
    ElementControll::RemoveElement(cell);
    ElementControll::RemoveGate(cell);
    if (state[i].hasElement) palette_->PutElement(cell, ElementSprite(state[i].code));
    if (state[i].hasGate) palette_->PutGate(cell, state[i].gate);
  }
  // The active cell may be among those just rebuilt, so its preview is read again.
  if (palette_ && palette_->activeElement) palette_->ShowCell(palette_->activeElement.get());
}

void GridCells::Empty(bool keepStart) {
  for (auto& [r, row] : rows_)
    for (const Ref<SceneObject>& c : row) {
      // The start cell is recognised by "Start" anywhere in its object name, and keeps both its
      // piece and its gate.
      if (!c || (keepStart && c->name.find("Start") != std::string::npos)) continue;
      ElementControll::RemoveGate(c.get());
      ElementControll::RemoveElement(c.get());
    }
  if (palette_) palette_->ClearPreview();
}

void GridCells::Fill(int level, const std::string& line) {
  std::vector<std::string> cells = LevelTable::Split(line, ',');
  const int count = Count();
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const std::string& text = cells[i];
    if (i >= count) {
      // Fill does not reset the tail: ClearTail has to run before another line is filled in, or
      // the earlier line's extra cells would be written out again.
      tail_.push_back(text);
      continue;
    }
    // Such an entry leaves its cell untouched rather than clearing it, so the grid has to be
    // emptied before a new level goes in.
    if (text == "0" || text.empty()) continue;
    SceneObject* cell = Cell(i);
    std::vector<std::string> parts = LevelTable::Split(text, '_');
    if (parts.size() < 2)
      Log::Warning("editor: level " + std::to_string(level) + " cell " + std::to_string(i) + " \"" + text +
                   "\" has no \"_\"; shown as the element alone");
    // "A1_G_2" gives the code "A1" and, from position 3 on, the gate "G_2". "A1" alone gets an
    // empty gate and reads back as "A1_".
    palette_->PutElement(cell, ElementSprite(parts[0]));
    // The gate text is everything after the first "_", so further parts are saved back unchanged.
    palette_->PutGate(cell, parts.size() < 2 ? "" : text.substr(parts[0].size() + 1));
  }
  if (!tail_.empty())
    Log::Warning("editor: level " + std::to_string(level) + " has " + std::to_string(tail_.size()) +
                 " cells beyond the grid; they are kept as they are when saving");
}

// To be called once, when the rows are complete and before the first Tint: colours are appended,
// and Tint pairs them with cells by index. White holds the place of a cell without an Image.
void GridCells::RememberColours() {
  for (int i = 0, n = Count(); i < n; ++i) {
    Image* img = Cell(i)->GetBehaviour<Image>();
    colours_.push_back(img ? img->color : Color::white());
  }
}

void GridCells::Tint(SceneObject* selected, Vector2 mouse, bool overGrid, Color selectedColour) {
  for (int i = 0, n = static_cast<int>(colours_.size()); i < n; ++i) {
    SceneObject* cell = Cell(i);
    Image* img = cell ? cell->GetBehaviour<Image>() : nullptr;
    if (!img) continue;
    // Starting from the remembered colour keeps the lightening from adding up over repeated calls:
    // an alpha of 0.5 becomes 0.8 each time, and 0.9 stops at 1.
    Color c = colours_[i];
    if (cell == selected)
      c = selectedColour;
    else if (overGrid && LayoutRect::Of(cell)->ContainsScreenPoint(mouse))
      c = Color(c.r, c.g, c.b, std::min(1.0f, c.a + 0.3f));
    img->color = c;
  }
}

}  // namespace cm
