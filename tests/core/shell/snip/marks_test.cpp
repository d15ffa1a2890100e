#include "core/shell/snip/marks.h"

#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::snip {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

Mark mark_of(MarkKind kind, std::vector<Point> points, std::string text = {}) {
  return {std::move(points), std::move(text), 1, 0xE53935, kind};
}

TEST(SnipMarks, WidthsAndFontSizes) {
  EXPECT_EQ(stroke_width(MarkKind::kArrow, 2), 7);
  EXPECT_EQ(stroke_width(MarkKind::kMarker, 0), 12);
  EXPECT_EQ(stroke_width(MarkKind::kMosaic, 1), 26);
  EXPECT_EQ(stroke_width(MarkKind::kBlur, 9), 16);  // past the table: large
  EXPECT_EQ(text_font_size(0, 1.0), 14);
  EXPECT_EQ(text_font_size(2, 1.25), 35);
  EXPECT_EQ(text_font_size(0, 0.1), 8);
}

TEST(SnipMarks, FinishKeepsOnlyMarksBigEnough) {
  struct Case {
    Mark mark;
    bool kept;
  };
  const Case cases[] = {
      {mark_of(MarkKind::kRect, {{5, 5}, {5, 5}}), false},  // a click
      {mark_of(MarkKind::kRect, {{5, 5}, {7, 6}}), false},  // 2 × 1 steps
      {mark_of(MarkKind::kEllipse, {{5, 5}, {7, 7}}), true},
      {mark_of(MarkKind::kBlur, {{7, 7}, {5, 5}}), true},
      {mark_of(MarkKind::kArrow, {{0, 0}, {2, 1}}), false},
      {mark_of(MarkKind::kArrow, {{0, 0}, {-2, 2}}), true},
      {mark_of(MarkKind::kPen, {{3, 3}}), true},  // a dot
      {mark_of(MarkKind::kText, {{0, 0}}, " \n\t\u3000"), false},
      {mark_of(MarkKind::kText, {{0, 0}}, " a "), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(finish_mark(c.mark).has_value(), c.kept) << static_cast<int>(c.mark.kind);
  }
  EXPECT_EQ(finish_mark(std::nullopt), std::nullopt);
  EXPECT_EQ(finish_mark(cases[2].mark), cases[2].mark);
}

TEST(SnipMarks, ExtendFollowsThePointerWithShiftConstraints) {
  Mark rect = mark_of(MarkKind::kRect, {{50, 50}});
  extend_mark(rect, {40, 45}, true);  // up and to the left: a square that way
  EXPECT_THAT(rect.points, ElementsAre(Point{50, 50}, Point{40, 40}));
  extend_mark(rect, {50, 55}, true);  // d = (0, 5): zero counts as positive
  EXPECT_THAT(rect.points, ElementsAre(Point{50, 50}, Point{55, 55}));
  extend_mark(rect, {60, 52}, false);
  EXPECT_THAT(rect.points, ElementsAre(Point{50, 50}, Point{60, 52}));

  Mark arrow = mark_of(MarkKind::kArrow, {{0, 0}});
  extend_mark(arrow, {87, 50}, true);
  EXPECT_THAT(arrow.points, ElementsAre(Point{0, 0}, Point{71, 71}));

  Mark pen = mark_of(MarkKind::kPen, {{1, 1}});
  extend_mark(pen, {1, 1}, false);
  extend_mark(pen, {2, 1}, false);
  extend_mark(pen, {2, 1}, false);
  EXPECT_THAT(pen.points, ElementsAre(Point{1, 1}, Point{2, 1}));

  Mark text = mark_of(MarkKind::kText, {{1, 1}}, "a");
  extend_mark(text, {9, 9}, false);
  EXPECT_THAT(text.points, ElementsAre(Point{1, 1}));
}

TEST(SnipMarks, HandlesByKind) {
  const auto rect = mark_handles(mark_of(MarkKind::kRect, {{20, 20}, {10, 10}}));
  ASSERT_EQ(rect.size(), 8u);
  EXPECT_EQ(rect.front(), (PlacedHandle{EdgeHandle{-1, -1}, {10, 10}}));
  EXPECT_EQ(rect.back(), (PlacedHandle{EdgeHandle{1, 1}, {20, 20}}));
  EXPECT_THAT(
      mark_handles(mark_of(MarkKind::kArrow, {{1, 2}, {3, 4}})),
      ElementsAre(PlacedHandle{VertexHandle{0}, {1, 2}}, PlacedHandle{VertexHandle{1}, {3, 4}}));
  EXPECT_THAT(mark_handles(mark_of(MarkKind::kPen, {{1, 2}, {3, 4}})), IsEmpty());
}

TEST(SnipMarks, HitTests) {
  const Mark rect = mark_of(MarkKind::kRect, {{10, 10}, {50, 40}});
  EXPECT_TRUE(mark_hit(rect, {10, 25}, 3));
  EXPECT_TRUE(mark_hit(rect, {53, 25}, 3));
  EXPECT_FALSE(mark_hit(rect, {30, 25}, 3));  // the inside is not the outline
  EXPECT_FALSE(mark_hit(rect, {54, 25}, 3));

  const Mark ellipse = mark_of(MarkKind::kEllipse, {{0, 0}, {40, 20}});
  EXPECT_TRUE(mark_hit(ellipse, {40, 10}, 2));
  EXPECT_TRUE(mark_hit(ellipse, {20, 1}, 2));
  EXPECT_FALSE(mark_hit(ellipse, {20, 10}, 2));  // centre of a wide ellipse
  EXPECT_TRUE(mark_hit(mark_of(MarkKind::kEllipse, {{0, 0}, {2, 2}}), {1, 1}, 2));

  const Mark arrow = mark_of(MarkKind::kArrow, {{0, 0}, {100, 0}});
  EXPECT_TRUE(mark_hit(arrow, {50, 4}, 4));
  EXPECT_FALSE(mark_hit(arrow, {105, 0}, 4));  // past the head
  EXPECT_TRUE(mark_hit(mark_of(MarkKind::kArrow, {{5, 5}, {5, 5}}), {7, 5}, 2));

  EXPECT_FALSE(mark_hit(mark_of(MarkKind::kPen, {{0, 0}, {10, 0}}), {5, 0}, 5));
}

TEST(SnipMarks, DraggingReshapesOrMovesInsideTheSelection) {
  const Rect sel{0, 0, 100, 100};
  const Mark rect = mark_of(MarkKind::kRect, {{60, 60}, {80, 70}});
  // A body drag toward the corner stops at the selection's edge, shape kept.
  const Mark moved = drag_mark(rect, BodyHandle{}, {70, 65}, {200, 200}, false, sel);
  EXPECT_THAT(moved.points, ElementsAre(Point{79, 89}, Point{99, 99}));
  // An edge drag leaves exactly the two corners of the new box.
  const Mark pen_box = mark_of(MarkKind::kRect, {{10, 10}, {30, 30}, {20, 5}});
  EXPECT_THAT(drag_mark(pen_box, EdgeHandle{1, 0}, {30, 10}, {40, 10}, false, sel).points,
              ElementsAre(Point{10, 5}, Point{40, 30}));
  // A vertex follows the pointer, snapped around the other end, then held in.
  const Mark arrow = mark_of(MarkKind::kArrow, {{10, 10}, {20, 10}});
  EXPECT_THAT(drag_mark(arrow, VertexHandle{1}, {20, 10}, {104, 44}, true, sel).points,
              ElementsAre(Point{10, 10}, Point{99, 10}));
  EXPECT_THAT(drag_mark(arrow, VertexHandle{0}, {10, 10}, {-5, 50}, false, sel).points,
              ElementsAre(Point{0, 50}, Point{20, 10}));
  EXPECT_EQ(drag_mark(arrow, VertexHandle{7}, {0, 0}, {1, 1}, false, sel), arrow);
}

TEST(SnipMarks, HistoryRecordsUndoesAndRedoes) {
  MarkDocument doc;
  const Mark a = mark_of(MarkKind::kRect, {{0, 0}, {5, 5}});
  const Mark b = mark_of(MarkKind::kPen, {{1, 1}});
  const Mark c = mark_of(MarkKind::kArrow, {{0, 0}, {9, 9}});
  record_change(doc, 0, a);
  record_change(doc, 1, b);
  record_change(doc, 2, c);
  record_change(doc, 1, std::nullopt);  // removes b
  EXPECT_THAT(doc.marks, ElementsAre(a, c));

  // Undo of the removal puts b back at its index, c moving up.
  ASSERT_TRUE(undo(doc));
  EXPECT_THAT(doc.marks, ElementsAre(a, b, c));
  ASSERT_TRUE(undo(doc));  // the append of c
  EXPECT_THAT(doc.marks, ElementsAre(a, b));
  ASSERT_TRUE(redo(doc));
  EXPECT_THAT(doc.marks, ElementsAre(a, b, c));
  ASSERT_EQ(doc.redo.size(), 1u);

  // Setting a mark to itself records nothing and keeps the redo stack.
  record_change(doc, 0, a);
  EXPECT_EQ(doc.undo.size(), 3u);
  EXPECT_EQ(doc.redo.size(), 1u);
  // Past the end, or removing at the end: nothing.
  record_change(doc, 9, a);
  record_change(doc, 3, std::nullopt);
  EXPECT_EQ(doc.undo.size(), 3u);
  // A real change empties it.
  Mark a2 = a;
  a2.colour = 0x1E88E5;
  record_change(doc, 0, a2);
  EXPECT_THAT(doc.marks, ElementsAre(a2, b, c));
  EXPECT_EQ(doc.undo.back(), (MarkChange{a, a2, 0}));
  EXPECT_THAT(doc.redo, IsEmpty());
  EXPECT_FALSE(redo(doc));

  while (undo(doc)) {
  }
  EXPECT_THAT(doc.marks, IsEmpty());
  EXPECT_EQ(doc.redo.size(), 4u);
}

}  // namespace
}  // namespace tw::snip
