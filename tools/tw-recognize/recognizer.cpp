/*
 * Builds a gesture library from labelled strokes or from a configuration, then recognises strokes
 * against it. For one stroke, write_recognition computes grid steps and a shape sample, scores the
 * library's traces and shapes separately, and also runs the binding matcher on the scope from
 * matching_scope. The scores explain the result, while the matcher alone decides the "gesture"
 * member. The scope must be built from the same library that is passed with it, or the two halves
 * of the output would describe different gestures.
 */
#include "recognizer.h"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "core/gesture/matching/binding_matcher.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/shape_choice.h"
#include "core/gesture/recognition/trace_match.h"
#include "core/gesture/recognition/trace_pattern.h"

namespace tw::tools {

namespace rec = tw::recognition;

std::vector<LibraryGesture> library_from_labelled(std::span<const StrokeLine> strokes,
                                                  std::vector<std::string>& errors) {
  std::vector<LibraryGesture> out;
  for (const StrokeLine& s : strokes) {
    if (!s.label) {
      errors.push_back(fmt::format("line {}: missing \"label\"", s.line));
      continue;
    }
    const std::optional<rec::ShapeSample> sample = rec::make_shape_sample(s.points);
    if (!sample) {
      errors.push_back(fmt::format("line {}: stroke too short for a shape sample", s.line));
      continue;
    }
    // A linear search keeps the gestures in order of first appearance, and repeated labels add
    // templates to the entry already there.
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const LibraryGesture& g) { return g.name == *s.label; });
    // The inner braces give the new gesture an empty template list rather than no list, so the
    // next line can append to it.
    if (it == out.end()) it = out.insert(out.end(), LibraryGesture{*s.label, std::nullopt, {{}}});
    it->shape->push_back(rec::sample_to_template(*sample));
  }
  return out;
}

std::vector<LibraryGesture> library_from_config(const config::Config& config) {
  std::vector<LibraryGesture> out;
  for (const config::Gesture& g : config.gestures) {
    LibraryGesture lg{g.name.empty() ? g.id : g.name, std::nullopt, std::nullopt};
    for (const config::Step& step : g.pattern) {
      // The test on lg.trace keeps the first trace step; a later one matches neither branch and is
      // ignored. Shapes work the same way.
      if (const auto* t = std::get_if<config::TraceStep>(&step); t && !lg.trace) {
        lg.trace = t->points;
      } else if (const auto* sh = std::get_if<config::ShapeStep>(&step); sh && !lg.shape) {
        lg.shape = sh->templates;
      }
    }
    out.push_back(std::move(lg));
  }
  return out;
}

config::Scope matching_scope(std::span<const LibraryGesture> library) {
  config::Scope scope;
  scope.id = "library";
  const auto add = [&](const std::string& name, config::Step step) {
    config::Binding& b = scope.bindings.emplace_back();
    b.name = name;
    b.pattern.push_back(std::move(step));
  };
  for (const LibraryGesture& g : library) {
    // A gesture with both kinds yields two bindings of the same name, so either match reports that
    // gesture.
    if (g.trace) add(g.name, config::TraceStep{*g.trace});
    if (g.shape) add(g.name, config::ShapeStep{*g.shape});
  }
  return scope;
}

void write_recognition(json::Writer& out, const StrokeLine& stroke,
                       std::span<const LibraryGesture> library, const config::Scope& scope,
                       double cell, const std::function<void(json::Writer&)>& more_members) {
  const std::vector<rec::GridStep> steps = rec::stroke_steps(stroke.points, cell);
  const std::optional<rec::ShapeSample> sample = rec::make_shape_sample(stroke.points);

  std::vector<rec::TraceCandidate> traces;
  // Maps a candidate's index back to the library, since gestures without a trace are skipped. If
  // only gestures 0 and 2 have one, this holds {0, 2} and candidate 1 means library[2]. Shape
  // candidates carry their library index themselves.
  std::vector<std::size_t> trace_owner;
  std::vector<rec::ShapeCandidate> shapes;
  for (std::size_t i = 0; i < library.size(); ++i) {
    if (library[i].trace) {
      traces.push_back({*library[i].trace, steps});
      trace_owner.push_back(i);
    }
    if (library[i].shape) shapes.push_back({i, *library[i].shape});
  }
  const rec::MatchResult trace = rec::choose_candidate(traces);
  const bool have_shape = sample && !shapes.empty();
  const rec::ShapeChoice shape =
      have_shape ? rec::choose_shape(*sample, shapes) : rec::ShapeChoice{};

  const config::Scope* scopes[] = {&scope};
  // The trace step is left empty because the stroke itself is passed beside it, as steps and
  // points. One step is enough, as each pattern in the scope has one.
  const config::Step input[] = {config::TraceStep{}};
  const std::optional<MatchOutcome> chosen =
      match_bindings(scopes, input, steps, std::span<const rec::Point>(stroke.points));

  out.begin_object();
  out.key("id");
  if (stroke.id) {
    out.value(*stroke.id);
  } else {
    out.u64(stroke.line);
  }
  out.key("points");
  out.begin_array();
  for (const rec::Point& p : stroke.points) {
    out.begin_array();
    out.f64(p.x);
    out.f64(p.y);
    out.end_array();
  }
  out.end_array();
  out.key("trace");
  json::write_json(out, rec::trace_pattern_from_steps(steps));
  out.key("arrows");
  out.string(rec::arrow_text(steps));
  out.key("curved");
  // A stroke too short for a sample counts as not curved; the order of the test keeps the empty
  // sample from being read.
  out.boolean(sample && rec::is_shape_like(*sample));
  out.key("trace_match");
  if (trace.matched) {
    out.begin_object();
    out.key("name");
    out.string(library[trace_owner[trace.index]].name);
    out.key("error");
    out.f64(trace.error);
    out.key("found");
    out.boolean(trace.found);
    out.end_object();
  } else {
    out.null();
  }
  out.key("shape");
  // The chosen shape is written even when it was not accepted, with its score and limit, so a near
  // miss can be studied.
  if (have_shape) {
    out.begin_object();
    out.key("name");
    out.string(library[shape.position].name);
    out.key("score");
    out.f64(shape.score);
    out.key("limit");
    out.f64(rec::shape_limits_of(*sample).accept);
    out.key("accepted");
    out.boolean(shape.found);
    out.end_object();
  } else {
    out.null();
  }
  out.key("gesture");
  if (chosen) {
    out.string(chosen->binding->name);
  } else {
    out.null();
  }
  // Must come before end_object, so that the added members land inside this object.
  if (more_members) more_members(out);
  out.end_object();
}

}  // namespace tw::tools
