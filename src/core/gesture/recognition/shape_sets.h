// Functions over sets of stored shape templates: how consistent one set is,
// how alike two sets are, and the acceptance threshold for comparing them.
// Single samples and their similarity are in shape.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw::recognition {

// The lowest similarity between any two usable templates of the list (those of
// 128 values within -1000..1000; others are skipped). None when fewer than two
// are usable.
std::optional<double> samples_consistency(std::span<const std::vector<std::int32_t>> templates);

// How alike two template sets are, in [0, 1]: the smaller of the mean best
// match of each first template in the second set and the same backwards.
// 0 when either set has no usable template.
double sample_set_similarity(std::span<const std::vector<std::int32_t>> first,
                             std::span<const std::vector<std::int32_t>> second);

// The score two sets must reach to count as alike: 0.801 as soon as one usable
// template of either set is not a curved figure, else 0.687 (also when no
// template is usable).
double shape_threshold(std::span<const std::vector<std::int32_t>> first,
                       std::span<const std::vector<std::int32_t>> second);

}  // namespace tw::recognition
