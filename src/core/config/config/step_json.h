// The JSON form of pattern steps: {"type":"press","key":"mouse:right"} or the
// array form ["press","mouse:right"]. The compact text of a pattern seeds
// binding ids, so the writer's output is frozen: never reformat it.
#pragma once

#include <string>
#include <vector>

#include "core/base/json/fwd.h"
#include "core/base/json/messages.h"
#include "core/config/config/step.h"

namespace tw::config {

// Reads one step from a value held whole: an object whose "type" selects the
// variant ("dirs" is another name of a trace's "points"; other members are
// skipped), or an array of the tag and the variant's member, in `form`.
// Errors are bare.
[[nodiscard]] json::Parsed<Step> read_step(const json::Value& value,
                                           json::TreeForm form = json::TreeForm::kFile);

// Reads the next value whole, then as a step in the form `in` reads; an error
// is placed where the step ends.
[[nodiscard]] json::Status read_json(json::Source& in, Step& out);

// Writes {"type": tag, member} in the writer's layout; long_press has "type" alone.
void write_json(json::Writer& out, const Step& step);

// A press step's key as its text form ("kb:17"), and read back from it.
[[nodiscard]] json::Status read_json(json::Source& in, StepKey& out);
void write_json(json::Writer& out, const StepKey& key);

// The compact text of a whole pattern, as hashed into binding ids:
// [{"type":"press","key":"mouse:right"},{"type":"trace","points":[0,0,0,50]}].
std::string pattern_compact_text(const std::vector<Step>& pattern);

}  // namespace tw::config
