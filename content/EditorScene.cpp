#include "content/EditorScene.h"

#include <cmath>

#include "content/CodeSprites.h"
#include "content/HoleShapes.h"
#include "content/UiKit.h"
#include "editor/EditorController.h"
#include "editor/ElementControll.h"
#include "editor/GridButtons.h"
#include "editor/ToggleLogic.h"
#include "game/AddObjects.h"
#include "game/GameController.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/SettingsPanel.h"

namespace cm {

namespace {

constexpr int kPicture = 64;  // pixels of an element or gate picture
const Color kRoad = Color::FromBytes(236, 232, 222);
const Color kRoadEdge = Color::FromBytes(120, 110, 100);
const Color kArrow = Color::FromBytes(235, 110, 40);
const Color kWall = Color::FromBytes(90, 170, 240);

// Canvas units: the portrait reference of 1080 x 1920.
// Cells 5 units apart: the gap is at least a pixel down to a window a fifth of the reference
// height, so every grid line shows.
constexpr float kCellW = 91, kCellH = 63, kPitchX = 96, kPitchY = 68;
constexpr float kGridTop = 1920 - 250;
constexpr float kReferenceWidth = 1080;

// A control under the mouse darkens a little (the press darkens more), so a designer sees what a
// click would hit; white faces and the palette's pictures show it too.
constexpr Color kHover = Color(0.86f, 0.86f, 0.86f, 1);

// Cell coordinates run from 0 to 1 with y up. Any letter other than T, B or L counts as the right
// edge.
Vector2 EdgeMiddle(char edge) {
  switch (edge) {
    case 'T': return {0.5f, 1};
    case 'B': return {0.5f, 0};
    case 'L': return {0, 0.5f};
    default: return {1, 0.5f};
  }
}

Vector2 Direction(char d) {
  switch (d) {
    case 'T': return {0, 1};
    case 'B': return {0, -1};
    case 'L': return {-1, 0};
    default: return {1, 0};
  }
}

// Turns a heading into the edge it comes in through: going down (B) means entering at the top (T).
char Opposite(char d) { return d == 'T' ? 'B' : d == 'B' ? 'T' : d == 'L' ? 'R' : 'L'; }

// The picture of an element code, seen from above with +z up: a road band from edge middle to
// edge middle; a curve also shows its way of travel with an arrow at its exit.
std::shared_ptr<Texture> ElementPicture(const std::string& code) {
  auto tex = Texture::Create(kPicture, kPicture, Color::clear());
  tex->name = "Editor/" + code;
  const float half = 0.19f, edge = 0.035f;
  char entry = 0, exit = 0;  // edges joined
  if (code == "V") entry = 'B', exit = 'T';
  if (code == "H") entry = 'L', exit = 'R';
  if (code.size() == 2 && code != "0") entry = Opposite(code[0]), exit = code[1];
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      Vector2 p{(x + 0.5f) / kPicture, (y + 0.5f) / kPicture};
      if (code == "0") {
        // The empty cell: a thin cross.
        if (std::fabs(p.x - p.y) < 0.03f || std::fabs(p.x + p.y - 1) < 0.03f)
          if (std::fabs(p.x - 0.5f) < 0.3f) tex->SetPixel(x, y, Color(0.4f, 0.4f, 0.4f, 0.9f));
        continue;
      }
      float d;  // distance from the band's centre line
      if (code == "V") {
        d = std::fabs(p.x - 0.5f);
      } else if (code == "H") {
        d = std::fabs(p.y - 0.5f);
      } else {
        Vector2 a = EdgeMiddle(entry), b = EdgeMiddle(exit);
        // The corner the quarter arc turns about: the one shared by the two edges.
        Vector2 corner{a.x == 0.5f ? b.x : a.x, a.y == 0.5f ? b.y : a.y};
        d = std::fabs((p - corner).magnitude() - 0.5f);
      }
      if (d < half) tex->SetPixel(x, y, d > half - edge ? kRoadEdge : kRoad);
      if (code.size() == 2) {
        // The way of travel, so that the two codes of one arc read apart at a glance: a dark
        // tail where the block comes in, a large arrow head where it leaves.
        Vector2 dir = Direction(exit), m = EdgeMiddle(exit);
        float along = Vector2::Dot(p - m, dir), across = std::fabs(Vector2::Dot(p - m, {-dir.y, dir.x}));
        if (along <= -0.01f && along >= -0.4f && across <= 0.75f * (-0.01f - along) + 0.03f) tex->SetPixel(x, y, kArrow);
        Vector2 in = Direction(Opposite(entry)), e = EdgeMiddle(entry);
        float into = Vector2::Dot(p - e, in), side = std::fabs(Vector2::Dot(p - e, {-in.y, in.x}));
        if (into >= 0 && into <= 0.16f && side <= 0.07f) tex->SetPixel(x, y, kRoadEdge);
      }
    }
  tex->Apply();
  return tex;
}

// A gate's picture: the wall with its hole cut out, as the camera behind the block sees it.
std::shared_ptr<Sprite> GatePicture(const HoleShapes::Shape& s) {
  auto tex = Texture::Create(kPicture, kPicture, Color::clear());
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      Vector2 p{((x + 0.5f) / kPicture - 0.5f) * 1.25f, ((y + 0.5f) / kPicture - 0.5f) * 1.25f};
      bool inside = true;  // the outline is convex and anticlockwise
      for (size_t i = 0; i < s.outline.size() && inside; ++i) {
        Vector2 a = s.outline[i], b = s.outline[(i + 1) % s.outline.size()];
        inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
      }
      if (!inside) tex->SetPixel(x, y, kWall);
    }
  tex->Apply();
  tex->name = "Portals/" + s.name;
  auto sprite = Sprite::Create(tex);
  sprite->name = s.name;
  return sprite;
}

// One white sprite, made on first use and shared by the panels and buttons, which differ only in
// tint.
std::shared_ptr<Sprite> Plain() {
  static std::shared_ptr<Sprite> s = CodeSprites::Make("editor-white", Color::white());
  return s;
}

// The interface kit, with the editor's centred labels and its number inputs.
struct Ui : UiKit {
  LayoutRect* Fill(const std::string& name, LayoutRect* parent, Vector2 aMin = {0, 0}, Vector2 aMax = {1, 1}) const {
    return Box(name, parent, aMin, aMax);
  }
  Text* Txt(LayoutRect* r, const std::string& t, int size, Color c = Color::black()) const {
    Text* x = UiKit::Txt(r, t, size, c);
    x->alignment = TextAnchor::MiddleCenter;
    x->wrap = false;
    return x;
  }
  Button* Btn(LayoutRect* r, Color c, const std::string& label, int size = 44) const {
    Button* b = UiKit::Btn(r, Plain(), c, "");
    b->colors.hoverColor = kHover;
    if (!label.empty()) Txt(Fill(r->sceneObject()->name + "Label", r), label, size);
    return b;
  }
  InputField* Input(LayoutRect* r, const std::string& text) const {
    Img(r, Plain(), Color::white(), true);
    InputField* f = r->sceneObject()->AddBehaviour<InputField>();
    f->contentType = InputField::ContentType::IntegerNumber;
    f->characterLimit = 6;
    f->text = text;
    f->selectAllOnFocus = true;
    f->showCaret = true;
    // Focus: a warm frame round the field; the selected text: a blue wash behind it.
    const std::string name = r->sceneObject()->name;
    LayoutRect* frame = Fill(name + "Focus", r);
    frame->offsetMin = {-7, -7};
    frame->offsetMax = {7, 7};
    f->focusGraphic = Img(frame, Plain(), Color::FromBytes(255, 170, 40), false);
    LayoutRect* inner = Fill(name + "Back", r);
    Img(inner, Plain(), Color::white(), false);
    LayoutRect* sel = Fill(name + "Selection", r);
    sel->offsetMin = {10, 14};
    sel->offsetMax = {-10, -14};
    f->selectionGraphic = Img(sel, Plain(), Color::FromBytes(150, 200, 255), false);
    f->focusGraphic->setEnabled(false);
    f->selectionGraphic->setEnabled(false);
    f->textWidget = Txt(Fill(r->sceneObject()->name + "Text", r), text, 52);
    return f;
  }
};


// The editor's pieces, built in the order they stack: each function one panel or piece. Later
// siblings draw over earlier ones and take the pointer first.
class PanelBuilder {
 public:
  PanelBuilder(TemplateStore& t, const GameScene::Handles& game) : t_(t), game_(game) {}

  EditorScene::Handles Build(int rows) {
    CellTemplates();
    Panel();
    TopBar();
    StatusLine();
    Grid(rows);
    BottomBar();
    Palette();
    Question();
    Connect();
    BackButtons();
    WayIn();
    return h_;
  }

 private:
  // Templates of a cell's children: its piece, its gate, and the mark of a problem.
  void CellTemplates() {
    SceneObject* elimg = t_.Create("ElementImg");
    LayoutRect* er = LayoutRect::Of(elimg);
    er->SetAnchors({0, 0}, {1, 1});
    er->offsetMin = {3, 3};
    er->offsetMax = {-3, -3};
    Image* eimage = elimg->AddBehaviour<Image>();
    eimage->raycastTarget = false;
    eimage->preserveAspect = true;
    elimg->AddBehaviour<AddObjects>()->MyImg = eimage;
    t_.Register("Editor/ElementImg", elimg);
    elementImage_ = elimg;

    // A gate on a cell: its wall over the piece, the road showing through the hole; a gate text
    // that names no picture shows as text on a strip instead.
    SceneObject* desc = t_.Create("DescText");
    LayoutRect* dr = LayoutRect::Of(desc);
    dr->SetAnchors({0, 0}, {1, 1});
    dr->offsetMin = dr->offsetMax = {0, 0};
    SceneObject* picture = t_.Create("Picture", desc->transform());
    LayoutRect* pr = LayoutRect::Of(picture);
    pr->SetAnchors({0.08f, 0.04f}, {0.92f, 0.96f});
    pr->offsetMin = pr->offsetMax = {0, 0};
    Image* pimage = picture->AddBehaviour<Image>();
    pimage->preserveAspect = true;
    pimage->raycastTarget = false;
    SceneObject* label = t_.Create("Label", desc->transform());
    LayoutRect* lr = LayoutRect::Of(label);
    lr->SetAnchors({0, 0}, {1, 0.38f});
    lr->offsetMin = lr->offsetMax = {0, 0};
    Image* dbg = label->AddBehaviour<Image>();
    dbg->sprite = Plain();
    dbg->color = Color(0.35f, 0.65f, 0.95f, 0.85f);
    dbg->raycastTarget = false;
    SceneObject* labelText = t_.Create("LabelText", label->transform());
    LayoutRect* ltr = LayoutRect::Of(labelText);
    ltr->SetAnchors({0, 0}, {1, 1});
    ltr->offsetMin = ltr->offsetMax = {0, 0};
    Text* ltext = labelText->AddBehaviour<Text>();
    ltext->fontSize = 17;
    ltext->color = Color::black();
    ltext->alignment = TextAnchor::MiddleCenter;
    ltext->wrap = false;
    ltext->raycastTarget = false;
    AddObjects* descHolder = desc->AddBehaviour<AddObjects>();
    descHolder->MyText = ltext;
    descHolder->MyImg = pimage;
    t_.Register("Editor/DescText", desc);
    gateText_ = desc;

    // Laid over a cell the level check names: a red wash that leaves the piece readable.
    SceneObject* mark = t_.Create("ProblemMark");
    LayoutRect* mr = LayoutRect::Of(mark);
    mr->SetAnchors({0, 0}, {1, 1});
    mr->offsetMin = mr->offsetMax = {0, 0};
    Image* mimage = mark->AddBehaviour<Image>();
    mimage->sprite = Plain();
    mimage->color = Color(0.95f, 0.15f, 0.1f, 0.45f);
    mimage->raycastTarget = false;
    t_.Register("Editor/ProblemMark", mark);
    problemMark_ = mark;
  }

  // The canvas and the panel holding the controller, hidden until set up.
  void Panel() {
    Canvas* canvas = Canvas::Create("EditorCanvas");
    canvas->sortingOrder = 5;
    canvas->fitReference = true;  // a landscape window keeps the panels apart
    u_.canvas = canvas->rectTransform();
    root_ = u_.Fill("EditorPanel", canvas->rectTransform());
    panel_ = root_->sceneObject();
    panel_->SetShown(false);
    editor_ = panel_->AddBehaviour<EditorController>();
    gridButtons_ = panel_->AddBehaviour<GridButtons>();
    h_.editor = editor_;

    // The backdrop covers the game while the editor is open: the menu behind would otherwise show
    // through the grid, and a click beside the cells would start the run.
    u_.Img(root_, Plain(), Color(0.36f, 0.42f, 0.52f, 1.0f), true);
  }

  // The reference width in the middle of a bar or the palette: a landscape window keeps their
  // controls over the grid, as a portrait one does.
  LayoutRect* Middle(const std::string& name, LayoutRect* bar) {
    LayoutRect* r = u_.Fill(name, bar, {0.5f, 0}, {0.5f, 1});
    r->offsetMin = {-kReferenceWidth / 2, 0};
    r->offsetMax = {kReferenceWidth / 2, 0};
    return r;
  }

  // Top bar: level, speed, table source, close.
  void TopBar() {
    LayoutRect* bar = u_.Fill("TopBar", root_, {0, 1}, {1, 1});
    bar->offsetMin = {0, -170};
    u_.Img(bar, Plain(), Color(0.1f, 0.1f, 0.15f, 0.6f), true);
    LayoutRect* top = Middle("TopRow", bar);
    h_.minusButton = u_.Btn(u_.At("btn_lvlminus", top, {0, 0.5f}, {75, 0}, {110, 110}), Color::FromBytes(250, 200, 90), "<", 60);
    h_.levelInput = u_.Input(u_.At("input_level", top, {0, 0.5f}, {215, 0}, {150, 110}), "0");
    h_.plusButton = u_.Btn(u_.At("btn_lvlplus", top, {0, 0.5f}, {355, 0}, {110, 110}), Color::FromBytes(250, 200, 90), ">", 60);
    h_.unsavedMark = u_.Txt(u_.At("Unsaved", top, {0, 0}, {215, 16}, {330, 30}), "", 28, Color::FromBytes(255, 190, 80));
    u_.Txt(u_.At("SpeedLabel", top, {0, 0.5f}, {500, 0}, {140, 110}), "SPEED", 34, Color::white());
    h_.speedInput = u_.Input(u_.At("input_speed", top, {0, 0.5f}, {630, 0}, {110, 110}), "5");
    LayoutRect* tog = u_.At("toggle_file", top, {0, 0.5f}, {820, 0}, {220, 110});
    Image* togBg = u_.Img(tog, Plain(), Color::FromBytes(200, 200, 200), true);
    Toggle* toggle = tog->sceneObject()->AddBehaviour<Toggle>();
    toggle->targetGraphic = togBg;
    toggle->colors.hoverColor = kHover;
    toggle->isOn = false;  // the game starts on the built-in table
    LayoutRect* check = u_.At("Checkmark", tog, {0, 0.5f}, {40, 0}, {50, 50});
    toggle->graphic = u_.Img(check, Plain(), Color::FromBytes(90, 200, 110), false);
    u_.Txt(u_.At("ToggleLabel", tog, {0, 0.5f}, {140, 0}, {150, 100}), "FILE", 40);
    tog->sceneObject()->AddBehaviour<ToggleLogic>();
    toggle->onValueChanged.AddListener(tog->sceneObject()->GetBehaviour<ToggleLogic>(),
                                       [](ToggleLogic& logic, bool) { logic.UseCustomData(); });
    h_.fileToggle = toggle;
    h_.closeButton = u_.Btn(u_.At("btn_close", top, {1, 0.5f}, {-75, 0}, {110, 110}), Color::FromBytes(240, 90, 80), "X", 56);
  }

  // The status line under the top bar.
  void StatusLine() {
    LayoutRect* msgBack = u_.Fill("MessageBack", root_, {0, 1}, {1, 1});
    msgBack->offsetMin = {0, -240};
    msgBack->offsetMax = {0, -170};
    u_.Img(msgBack, Plain(), Color(1, 1, 1, 0.55f), false);
    LayoutRect* msg = u_.Fill("Message", msgBack);
    msg->offsetMin = {10, 0};
    msg->offsetMax = {-10, 0};
    h_.message = u_.Txt(msg, "", 30, Color::black());
  }

  // The grid: row 0 at the top.
  void Grid(int rows) {
    LayoutRect* gridRect = u_.Fill("Grid", root_);
    for (int r = 0; r < rows; ++r) {
      LayoutRect* row = u_.Fill("Row" + std::to_string(r), gridRect, {0, 1}, {1, 1});
      row->offsetMin = {0, kGridTop - 1920 - (r + 1) * kPitchY};
      row->offsetMax = {0, kGridTop - 1920 - r * kPitchY};
      row->sceneObject()->tag = "EditorGrid";
      for (int c = 0; c < EditorScene::kColumns; ++c) {
        bool start = r * EditorScene::kColumns + c == EditorScene::kStartCell;
        std::string name = (start ? "Start " : "Cell ") + std::to_string(r) + "_" + std::to_string(c);
        // Centred however wide the window: a landscape one keeps the grid in its middle.
        LayoutRect* cell =
            u_.At(name, row, {0.5f, 0.5f}, {kPitchX * (c - EditorScene::kColumns / 2), 0}, {kCellW, kCellH});
        Button* b = u_.Btn(cell, start ? Color(0.55f, 0.95f, 0.55f, 0.6f) : Color(1, 1, 1, 0.32f), "");
        b->colors.hoverColor = Color::white();  // a cell shows the mouse itself (EditorController)
        b->onClick.AddListener(gridButtons_, [cellRef = Ref<SceneObject>(cell->sceneObject())](GridButtons& g) {
          g.EditorBtn(cellRef.get());
        });
      }
    }
  }

  // Bottom bar, two rows: the file and the level code; the grid, undo and redo, play.
  void BottomBar() {
    LayoutRect* back = u_.Fill("BottomBar", root_, {0, 0}, {1, 0});
    back->offsetMax = {0, 230};
    u_.Img(back, Plain(), Color(0.1f, 0.1f, 0.15f, 0.6f), true);
    LayoutRect* bottom = Middle("BottomRow", back);
    auto at = [&](int row, int i, const std::string& name) {
      return u_.At(name, bottom, {0, 0}, {140 + 267.0f * i, row == 0 ? 170.0f : 60.0f}, {250, 98});
    };
    auto bar = [&](int row, int i, const std::string& name, const std::string& text, Color c) {
      return u_.Btn(at(row, i, name), c, text, 36);
    };
    h_.saveButton = bar(0, 0, "btn_save", "SAVE", Color::FromBytes(90, 200, 110));
    h_.copyButton = bar(0, 1, "btn_copy", "COPY FILE", Color::FromBytes(200, 200, 200));
    h_.copyCodeButton = bar(0, 2, "btn_copy_code", "COPY LEVEL", Color::FromBytes(200, 200, 200));
    LayoutRect* paste = at(0, 3, "input_paste");
    h_.pasteInput = u_.Input(paste, "");
    h_.pasteInput->contentType = InputField::ContentType::Standard;
    h_.pasteInput->characterLimit = 0;
    h_.pasteInput->selectAllOnFocus = false;
    h_.pasteInput->textWidget->fontSize = 30;
    pasteHint_ = u_.Txt(u_.Fill("PasteHint", paste), "PASTE CODE", 32, Color::FromBytes(120, 120, 130));
    h_.clearAllButton = bar(1, 0, "btn_clearall", "CLEAR", Color::FromBytes(240, 160, 120));
    h_.undoButton = bar(1, 1, "btn_undo", "UNDO", Color::FromBytes(200, 200, 200));
    h_.redoButton = bar(1, 2, "btn_redo", "REDO", Color::FromBytes(200, 200, 200));
    h_.playButton = bar(1, 3, "btn_play", "PLAY", Color::FromBytes(90, 200, 110));
  }

  // The palette, over the top bar; shown by a cell click.
  void Palette() {
    LayoutRect* pal = u_.Fill("Palette", root_, {0, 1}, {1, 1});
    // Room for the element row and the rows of gates, ten to a row.
    const int gateRows = (static_cast<int>(HoleShapes::All().size()) + 9) / 10;
    pal->offsetMin = {0, -(390.0f + 130.0f * gateRows)};
    u_.Img(pal, Plain(), Color(0.12f, 0.12f, 0.18f, 1.0f), true);
    LayoutRect* inner = Middle("PaletteRow", pal);
    ElementControll* ec = pal->sceneObject()->AddBehaviour<ElementControll>();
    ec->elimg = elementImage_;
    ec->tTypeElement = gateText_;
    LayoutRect* prevBack = u_.At("PreviewBack", inner, {0, 1}, {85, -85}, {130, 130});
    u_.Img(prevBack, Plain(), Color(1, 1, 1, 0.3f), false);
    ec->currentImage = u_.Img(u_.At("Preview", inner, {0, 1}, {85, -85}, {120, 120}), nullptr, Color(1, 1, 1, 0), false);
    ec->currentImage->preserveAspect = true;
    LayoutRect* cur = u_.At("CurType", inner, {0, 1}, {330, -85}, {340, 100});
    ec->curType = u_.Txt(cur, "", 40, Color::white());
    LayoutRect* clr = u_.At("btn_clearcell", inner, {1, 1}, {-290, -85}, {170, 110});
    h_.clearCellButton = u_.Btn(clr, Color::FromBytes(240, 160, 120), "", 0);
    u_.Img(u_.At("ClearIcon", clr, {0, 0.5f}, {45, 0}, {70, 70}), EditorController::ElementSprite("0"), Color::white(), false);
    u_.Txt(u_.At("ClearLabel", clr, {0, 0.5f}, {120, 0}, {90, 100}), "CLR", 34);
    h_.okButton = u_.Btn(u_.At("btn_ok", inner, {1, 1}, {-95, -85}, {150, 110}), Color::FromBytes(90, 200, 110), "OK", 46);
    auto entry = [&](const std::string& name, int row, int i, std::shared_ptr<Sprite> sprite, const char* tag) {
      LayoutRect* r = u_.At(name, inner, {0, 1}, {60 + 106.0f * i, -235 - 130.0f * row}, {100, 100});
      Button* b = u_.Btn(r, Color::white(), "");
      // The entry's own image carries the sprite whose name the palette reads.
      r->sceneObject()->GetBehaviour<Image>()->sprite = sprite;
      r->sceneObject()->tag = tag;
      b->onClick.AddListener(ec, [entryRef = Ref<SceneObject>(r->sceneObject())](ElementControll& p) {
        p.EditorBtn(entryRef.get());
      });
      return b;
    };
    const std::vector<std::string>& codes = EditorScene::ElementCodes();
    for (size_t i = 0; i < codes.size(); ++i)
      h_.elementEntries.push_back(
          {codes[i], entry("el_" + codes[i], 0, static_cast<int>(i), EditorController::ElementSprite(codes[i]), "PathElements")});
    for (size_t i = 0; i < HoleShapes::All().size(); ++i) {
      const HoleShapes::Shape& s = HoleShapes::All()[i];
      // Ten to a row across the 1080-wide canvas.
      const int row = 1 + static_cast<int>(i) / 10, column = static_cast<int>(i) % 10;
      std::shared_ptr<Sprite> picture = Sprite::Create(Resources::LoadTexture("Editor/Gate/" + s.name));
      picture->name = s.name;
      h_.gateEntries.push_back({s.name, entry("gate_" + s.name, row, column, picture, "Portals")});
    }
    h_.clearCellButton->onClick.AddListener(ec, &ElementControll::fClear);
    h_.okButton->onClick.AddListener(ec, &ElementControll::fok);
    pal->sceneObject()->SetShown(false);
    h_.palette = ec;
  }

  // The unsaved-changes question, over everything on the panel; its backdrop takes every click.
  void Question() {
    LayoutRect* q = u_.Fill("Question", root_);
    u_.Img(q, Plain(), Color(0.05f, 0.05f, 0.1f, 0.7f), true);
    LayoutRect* box = u_.At("QuestionBox", q, {0.5f, 0.5f}, {0, 0}, {900, 420});
    u_.Img(box, Plain(), Color::FromBytes(245, 242, 235), true);
    questionText_ = u_.Txt(u_.At("QuestionText", box, {0.5f, 1}, {0, -90}, {860, 80}), "", 44, Color::black());
    u_.Txt(u_.At("QuestionHint", box, {0.5f, 1}, {0, -165}, {860, 60}), "Save them first?", 36, Color::black());
    auto answer = [&](int i, const std::string& name, const std::string& label, Color c) {
      return u_.Btn(u_.At(name, box, {0.5f, 0}, {-290 + 290.0f * i, 100}, {250, 120}), c, label, 44);
    };
    h_.questionSave = answer(0, "btn_q_save", "SAVE", Color::FromBytes(90, 200, 110));
    h_.questionDiscard = answer(1, "btn_q_discard", "DISCARD", Color::FromBytes(240, 120, 100));
    h_.questionStay = answer(2, "btn_q_stay", "STAY", Color::FromBytes(200, 200, 200));
    h_.question = q->sceneObject();
    h_.question->SetShown(false);
  }

  // The controller's handles and every control's handler; then the panel set up.
  void Connect() {
    EditorController* editor = editor_;
    editor->ec = h_.palette;
    editor->lvl = h_.levelInput;
    editor->speedinput = h_.speedInput;
    editor->message = h_.message;
    editor->fileToggle = h_.fileToggle;
    editor->unsavedMark = h_.unsavedMark;
    editor->problemMark = problemMark_;
    editor->gateNames = GameScene::GateNames();
    editor->questionText = questionText_;
    editor->question = h_.question;
    editor->pasteInput = h_.pasteInput;
    editor->pasteHint = pasteHint_;

    h_.questionSave->onClick.AddListener(editor, &EditorController::AnswerSave);
    h_.questionDiscard->onClick.AddListener(editor, &EditorController::AnswerDiscard);
    h_.questionStay->onClick.AddListener(editor, &EditorController::AnswerStay);
    h_.saveButton->onClick.AddListener(editor, &EditorController::SaveBtnData);
    h_.copyButton->onClick.AddListener(editor, &EditorController::CopyData);
    h_.copyCodeButton->onClick.AddListener(editor, &EditorController::CopyLevelCode);
    // A whole code arrives at once (Ctrl+V) and goes on the grid; what is left at the end of the
    // edit is a code that did not read, said in the status line.
    h_.pasteInput->onValueChanged.AddListener(editor, [](EditorController& e, const std::string& text) {
      if (text.size() > 8 && e.PasteLevelCode(text)) e.pasteInput->text.clear();
    });
    h_.pasteInput->onEndEdit.AddListener(editor, [](EditorController& e, const std::string& text) {
      if (!text.empty()) e.PasteLevelCode(text);
      e.pasteInput->text.clear();
    });
    h_.clearAllButton->onClick.AddListener(editor, &EditorController::ClearAllBtns);
    h_.undoButton->onClick.AddListener(editor, &EditorController::Undo);
    h_.redoButton->onClick.AddListener(editor, &EditorController::Redo);
    h_.playButton->onClick.AddListener(editor, &EditorController::PlayLevel);
    h_.closeButton->onClick.AddListener(editor, &EditorController::RequestClose);
    h_.plusButton->onClick.AddListener(editor, &EditorController::LvlPlus);
    h_.minusButton->onClick.AddListener(editor, &EditorController::LvlMinus);
    h_.levelInput->onEndEdit.AddListener(editor, [](EditorController& e, const std::string&) { e.InputLvl(); });
    h_.speedInput->onEndEdit.AddListener(editor, [](EditorController& e, const std::string&) { e.ChangeSpeed(); });
    if (game_.game) game_.game->ec = editor;
    panel_->SetShown(true);  // set up now, started (and closed unless asked open) next frame
  }

  // After a play-test, failed or finished: back to the editor on the same level. Hidden until PLAY.
  void BackButtons() {
    auto back = [&](Button* beside, float y, Button*& handle) {
      if (!beside) return;
      LayoutRect* r = u_.At("btn_back_to_editor", beside->rectTransform()->parentRect(), {0.5f, 0}, {0, y}, {620, 130});
      handle = u_.Kit(r, UiKit::Style::Neutral, "BACK TO EDITOR");
      handle->onClick.AddListener(editor_, &EditorController::BackToEditor);
      r->sceneObject()->SetShown(false);
      editor_->backButtons.emplace_back(r->sceneObject());
    };
    back(game_.restartButton, 690, h_.backFromCollision);
    back(game_.continueButton, 130, h_.backFromResult);
  }

  // The way in: in the settings, one tap away from the level map (and --editor at start).
  void WayIn() {
    if (!game_.editorSlot) return;
    h_.editButton = u_.Kit(game_.editorSlot, UiKit::Style::Neutral, "LEVEL EDITOR");
    h_.editButton->onClick.AddListener(editor_, &EditorController::OpenOptionPanel);
    if (game_.settings) h_.editButton->onClick.AddListener(game_.settings, &SettingsPanel::Close);
  }

  TemplateStore& t_;
  const GameScene::Handles& game_;
  EditorScene::Handles h_;
  Ui u_;
  LayoutRect* root_ = nullptr;
  SceneObject* panel_ = nullptr;
  EditorController* editor_ = nullptr;
  GridButtons* gridButtons_ = nullptr;
  SceneObject* elementImage_ = nullptr;  ///< template: a cell's piece
  SceneObject* gateText_ = nullptr;      ///< template: a cell's gate
  SceneObject* problemMark_ = nullptr;   ///< template: a cell at fault
  Text* pasteHint_ = nullptr;
  Text* questionText_ = nullptr;
};

}  // namespace

// The order here is also the order of the entries in the palette's first row.
const std::vector<std::string>& EditorScene::ElementCodes() {
  static const std::vector<std::string> codes = {"V", "H", "BL", "RT", "BR", "LT", "TR", "LB", "TL", "RB"};
  return codes;
}

void EditorScene::RegisterPictures() {
  for (const std::string& code : ElementCodes()) Resources::AddTexture("Editor/" + code, ElementPicture(code));
  Resources::AddTexture("Editor/0", ElementPicture("0"));
  for (const HoleShapes::Shape& s : HoleShapes::All())
    Resources::AddTexture("Editor/Gate/" + s.name, GatePicture(s)->texture);
}


EditorScene::Handles EditorScene::Build(Engine& engine, const GameScene::Handles& game, int rows) {
  RegisterPictures();
  return PanelBuilder(engine.templates(), game).Build(rows);
}

}  // namespace cm
