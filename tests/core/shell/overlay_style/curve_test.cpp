#include "core/shell/overlay_style/curve.h"

#include <gtest/gtest.h>

#include "core/shell/overlay_style/trail.h"

namespace tw::overlay {
namespace {

void expect_point(raster::PointD got, double x, double y) {
  EXPECT_DOUBLE_EQ(got.x, x);
  EXPECT_DOUBLE_EQ(got.y, y);
}

TEST(TrailCurve, FirstMoveIsAStraightPieceHalfwayToTheSmoothedPoint) {
  TrailPen pen({10, 20});
  const TrailCurve c = pen.advance({110, 20});
  expect_point(pen.last(), 65, 20);  // 10 + 100 × 0.55
  expect_point(c.start, 10, 20);
  expect_point(c.control, 10, 20);
  expect_point(c.end, 37.5, 20);
  expect_point(c.at(0.5), 10 * 0.75 + 37.5 * 0.25, 20);
  EXPECT_DOUBLE_EQ(c.control_length(), 27.5);
  EXPECT_EQ(piece_count(c.control_length()), 10);
}

TEST(TrailCurve, LaterCurvesStartWhereTheLastEndedAndBendThroughTheLastPoint) {
  TrailPen pen({0, 0});
  const TrailCurve first = pen.advance({100, 0});
  const TrailCurve second = pen.advance({55, 100});
  expect_point(second.start, first.end.x, first.end.y);
  expect_point(second.control, 55, 0);
  expect_point(pen.last(), 55, 55);
  expect_point(second.end, 55, 27.5);
  expect_point(second.at(0), 27.5, 0);
  expect_point(second.at(1), 55, 27.5);
}

TEST(TrailCurve, ZeroLengthMoveStillGivesOnePiece) {
  TrailPen pen({5, 5});
  const TrailCurve c = pen.advance({5, 5});
  EXPECT_DOUBLE_EQ(c.control_length(), 0.0);
  EXPECT_EQ(piece_count(c.control_length()), 1);
}

}  // namespace
}  // namespace tw::overlay
