// The curve templates' turn points against the path follower's turn table: in both directions of
// travel through every curve, the table's centre and sense carry the entry onto the exit.
#include <gtest/gtest.h>

#include "content/ElementLayout.h"
#include "motion/MainObjMovement.h"

namespace cm {
namespace {

TEST(TurnPoints, EveryCurveTurnsRoundItsCornerInBothDirections) {
  int ways = 0;
  for (const auto& e : ElementLayout::Elements()) {
    if (e.templateName == "3dElement_V") continue;
    ASSERT_EQ(e.points.size(), 2u) << e.templateName;
    std::string corner = e.templateName.substr(e.templateName.find('_') + 1);
    for (int way = 0; way < 2; ++way) {
      const auto& entry = e.points[way];
      const auto& exit = e.points[1 - way];
      SCOPED_TRACE(e.templateName + " entering at " + entry.name);
      EXPECT_NE(entry.name.find("rot"), std::string::npos);
      Vector3 centre;
      int sense = -1;
      bool endsWithR = !entry.name.empty() && entry.name.back() == 'R';
      ASSERT_TRUE(MainObjMovement::TurnFor(corner, endsWithR, entry.local, exit.local, centre, sense));
      Vector3 from = entry.local - centre, to = exit.local - centre;
      EXPECT_NEAR(from.magnitude(), 7.0f, 1e-4f);  // a quarter circle of radius 7 (points 0.5 in)
      EXPECT_NEAR(to.magnitude(), 7.0f, 1e-4f);
      // A positive sense raises the pivot's yaw; a quarter turn takes the entry to the exit.
      Vector3 turned = Quaternion::Euler(0, 90.0f * sense, 0) * from;
      EXPECT_NEAR(turned.x, to.x, 1e-3f);
      EXPECT_NEAR(turned.z, to.z, 1e-3f);
      ++ways;
    }
  }
  EXPECT_EQ(ways, 8);
}

TEST(TurnPoints, ExactlyOnePointOfEachCurveEndsWithR) {
  for (const auto& e : ElementLayout::Elements()) {
    if (e.templateName == "3dElement_V") {
      for (const auto& p : e.points) EXPECT_EQ(p.name.find("rot"), std::string::npos) << p.name;
      continue;
    }
    int r = 0;
    for (const auto& p : e.points) r += p.name.back() == 'R';
    EXPECT_EQ(r, 1) << e.templateName;
  }
}

}  // namespace
}  // namespace cm
