/*
 * Turns JSON Lines text into strokes. parse_stroke_lines cuts and numbers the lines and hands each
 * non-blank one to parse_stroke_line, which returns a stroke or a reason; the reason gets its line
 * number added and parsing goes on.
 */
#include "stroke_lines.h"

#include <fmt/format.h>

#include "core/base/json/reader.h"

namespace tw::tools {

namespace {

bool is_blank(std::string_view s) {
  // Counting "\r" as blank lets empty lines with Windows line ends be skipped too.
  return s.find_first_not_of(" \t\r") == std::string_view::npos;
}

Error bad_line(std::string message) {
  return Error(ErrorCode::kInvalidArgument, std::move(message));
}

}  // namespace

Result<StrokeLine> parse_stroke_line(std::string_view text, std::size_t line) {
  json::Parsed<json::Value> parsed = json::parse(text);
  if (!parsed) return std::unexpected(bad_line(parsed.error().text()));
  if (!parsed->is_object()) return std::unexpected(bad_line("not a JSON object"));

  StrokeLine out;
  out.line = line;
  const json::Value* points = parsed->find("points");
  if (!points) return std::unexpected(bad_line("missing \"points\""));
  if (!points->is_array()) return std::unexpected(bad_line("\"points\" is not an array"));
  for (std::size_t i = 0; i < points->as_array().size(); ++i) {
    const json::Value& p = points->as_array()[i];
    if (!p.is_array() || p.as_array().size() != 2 ||
        p.as_array()[0].kind() != json::Kind::kNumber ||
        p.as_array()[1].kind() != json::Kind::kNumber) {
      // The index in this message counts from 0, unlike line numbers, and one bad point rejects
      // the whole stroke.
      return std::unexpected(bad_line(fmt::format("point {} is not an [x, y] pair of numbers", i)));
    }
    out.points.push_back(
        {p.as_array()[0].as_number().to_double(), p.as_array()[1].as_number().to_double()});
  }
  if (const json::Value* id = parsed->find("id")) out.id = *id;
  // A label that is not a string is treated as absent rather than as an error.
  if (const json::Value* label = parsed->find("label"); label && label->is_string()) {
    out.label = label->as_string();
  }
  return out;
}

std::vector<StrokeLine> parse_stroke_lines(std::string_view text,
                                           std::vector<std::string>& errors) {
  std::vector<StrokeLine> out;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a final newline, find gives npos, the last line takes all that remains, and the
    // empty view ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (is_blank(line)) continue;
    Result<StrokeLine> stroke = parse_stroke_line(line, number);
    if (stroke) {
      out.push_back(std::move(*stroke));
    } else {
      errors.push_back(fmt::format("line {}: {}", number, stroke.error().message()));
    }
  }
  return out;
}

}  // namespace tw::tools
