#include "core/config/strokesplus/step_text.h"

#include "core/base/json/writer.h"

namespace tw::strokesplus {

namespace {

void append_parameter_text(std::string& out, const RawParam& param) {
  out += param.name;
  out += '=';
  json::Writer writer(out, json::Layout::kCompact);
  writer.value(param.value);
}

}  // namespace

std::vector<std::string> step_parameter_texts(const RawStep& step) {
  std::vector<std::string> out;
  if (!step.method_parameters) return out;
  out.reserve(step.method_parameters->size());
  for (const RawParam& param : *step.method_parameters) {
    append_parameter_text(out.emplace_back(), param);
  }
  return out;
}

std::string step_listing_line(const RawStep& step) {
  std::string out = step.active ? "" : "// ";
  out += step.method;
  out += '(';
  bool first = true;
  for (const std::string& text : step_parameter_texts(step)) {
    if (!first) out += ", ";
    first = false;
    out += text;
  }
  out += ')';
  return out;
}

}  // namespace tw::strokesplus
