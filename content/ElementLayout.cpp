/*
 * Keeps two fixed tables, the path pieces and the codes that place them, and turns a cell index
 * into a position. A code leads through its template name to a piece, whose points are relative to
 * that piece's own origin. Both tables are built on first use and never change, so pointers from
 * the lookups stay valid.
 */
#include "content/ElementLayout.h"

namespace cm {

const std::vector<ElementLayout::Element>& ElementLayout::Elements() {
  constexpr float in = kCurveInset;
  constexpr float e = 7.5f - in;  // an edge middle moved 0.5 into the cell, across the edge
  static const std::vector<Element> elements = {
      {"3dElement_V", {{"P1", {0, 0, -3.75f}}, {"P2", {0, 0, -11.25f}}}, true, {0, kBlockHeight, -7.5f}},
      // Top <-> left, placed at the grid point (top-edge middle).
      {"CurveNull_TR", {{"rotR", {0, 0, -in}}, {"rot", {-e, 0, -7.5f}}}, false, {}},
      // Top <-> right.
      {"CurveNull_TL", {{"rotR", {0, 0, -in}}, {"rot", {e, 0, -7.5f}}}, false, {}},
      // Bottom <-> right, placed at the bottom-edge middle.
      {"CurveNull_BL", {{"rotR", {0, 0, in}}, {"rot", {e, 0, 7.5f}}}, false, {}},
      // Bottom <-> left.
      {"CurveNull_BR", {{"rot", {0, 0, in}}, {"rotR", {-e, 0, 7.5f}}}, false, {}},
  };
  return elements;
}

// Exact match; an unknown name gives null, so check before use.
const ElementLayout::Element* ElementLayout::Find(const std::string& name) {
  for (const Element& e : Elements())
    if (e.templateName == name) return &e;
  return nullptr;
}

const std::vector<ElementLayout::Code>& ElementLayout::Codes() {
  // Shifts start from the top-edge middle. H moves to the right edge's middle and turns to run
  // across; the last four curves drop 15 to the bottom edge, their pieces' origin.
  static const std::vector<Code> codes = {
      {"V", "3dElement_V", 0, 0, 0},        {"H", "3dElement_V", 7.5f, -7.5f, 90},
      {"BL", "CurveNull_TR", 0, 0, 0},      {"RT", "CurveNull_TR", 0, 0, 0},
      {"BR", "CurveNull_TL", 0, 0, 0},      {"LT", "CurveNull_TL", 0, 0, 0},
      {"TR", "CurveNull_BL", 0, -15, 0},    {"LB", "CurveNull_BL", 0, -15, 0},
      {"TL", "CurveNull_BR", 0, -15, 0},    {"RB", "CurveNull_BR", 0, -15, 0},
  };
  return codes;
}

const ElementLayout::Code* ElementLayout::FindCode(const std::string& code) {
  for (const Code& c : Codes())
    if (c.code == code) return &c;
  return nullptr;
}

Vector3 ElementLayout::GridPoint(int index) {
  // Cell 225 is column 5, row 20, giving x = 75 - 75 = 0 and z = 300 - 300 = 0.
  int c = index % kColumns, r = index / kColumns;
  return {15.0f * c - 75.0f, 0, 300.0f - 15.0f * r};
}

}  // namespace cm
