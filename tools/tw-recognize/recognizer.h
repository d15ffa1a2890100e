// The tool's recogniser: a library of named gestures (a trace pattern and
// shape templates each) and the recognition of one stroke against it, with
// every intermediate result written out as one JSON object.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config/config/config.h"
#include "core/config/config/scope.h"
#include "core/base/json/writer.h"
#include "stroke_lines.h"

namespace tw::tools {

struct LibraryGesture {
  std::string name;
  std::optional<std::vector<std::int32_t>> trace;               // its first trace step
  std::optional<std::vector<std::vector<std::int32_t>>> shape;  // its first shape step
};

// One gesture per distinct label, in order of first appearance, whose shape
// templates are that label's strokes made into stored samples in file
// order; strokes without a label, or too short for a sample, are reported
// to `errors` as "line N: <reason>" and left out.
std::vector<LibraryGesture> library_from_labelled(std::span<const StrokeLine> strokes,
                                                  std::vector<std::string>& errors);

// One gesture per library gesture of `config`, in order, named by its name
// (its id when the name is empty), with its first trace and shape steps.
std::vector<LibraryGesture> library_from_config(const config::Config& config);

// The library as one scope for the binding matcher: per gesture a binding
// named after it for its trace step, then one for its shape step, each a
// pattern of that one step.
config::Scope matching_scope(std::span<const LibraryGesture> library);

// Recognises `stroke` with grid cell `cell` and writes its result object;
// `scope` is matching_scope(library), whose match is the chosen gesture.
// `more_members`, when set, adds members before the object closes.
void write_recognition(json::Writer& out, const StrokeLine& stroke,
                       std::span<const LibraryGesture> library, const config::Scope& scope,
                       double cell, const std::function<void(json::Writer&)>& more_members = {});

}  // namespace tw::tools
