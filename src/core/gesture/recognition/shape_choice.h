// Choosing the shape binding whose templates fit a stroke's sample best, and
// only when it is good enough and clearly ahead of the runner-up. Building
// the candidates from a scope's bindings belongs to the binding matcher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

// One binding's shape templates, borrowed for one choice. `position` is the
// binding's place in its scope; several entries may share it.
struct ShapeCandidate {
  std::size_t position = 0;
  std::span<const std::vector<std::int32_t>> templates;
};

struct ShapeChoice {
  bool found = false;
  std::size_t position = 0;  // of the chosen candidate
  double score = 0;          // its best template similarity, 0..1
};

// Scores each candidate by its best template (invalid templates score 0),
// merges entries of the same position as the best, and accepts the best
// when it reaches the sample's limit (`shape_limits_of`) and leads the
// runner-up by the margin. Not found for an unusable sample or no
// candidates. Quick estimates rank the templates and exact similarities
// decide, so the result is the one that scoring every template exactly
// gives.
ShapeChoice choose_shape(std::span<const Point> sample, std::span<const ShapeCandidate> candidates);

}  // namespace tw::recognition
