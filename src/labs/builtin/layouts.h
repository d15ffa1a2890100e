// The built-in keyboard layouts: twelve boards (six sizes, each with an ANSI
// and an ISO Enter) in key units placed on the 920 × 454 scene canvas, and
// three legend sets from key code to cap text. The document is
// builtin/layouts.json, written by tools/tw-labs-layouts.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/base/json/source.h"

namespace tw::labs {

struct Cap {
  std::string code;  // KeyboardEvent code, as key_code() names keys
  float x = 0;       // top-left corner in key units from the layout's corner
  float y = 0;
  float width = 0;
  float height = 0;
  std::string shape;  // "rect", or "iso" for the L-shaped Enter

  friend bool operator==(const Cap&, const Cap&) = default;
};

struct Layout {
  std::array<float, 4> bounds{};  // x, y, width, height on the canvas
  std::array<float, 2> units{};   // columns, rows in key units
  std::vector<Cap> keys;          // document order

  friend bool operator==(const Layout&, const Layout&) = default;
};

struct Layouts {
  std::map<std::string, Layout, std::less<>> layouts;  // "tkl-ansi", "100-iso", …
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>
      keycaps;  // "us", "de", "fr" → code → legend

  friend bool operator==(const Layouts&, const Layouts&) = default;
};

[[nodiscard]] json::Status read_json(json::Source& in, Cap& out);
[[nodiscard]] json::Status read_json(json::Source& in, Layout& out);
[[nodiscard]] json::Status read_json(json::Source& in, Layouts& out);

// Reads a layouts document; the error names the item in the JSON reader's
// words, after "built-in layouts: ".
[[nodiscard]] Result<Layouts> parse_layouts(std::string_view document);

// The program's document, parsed once on first use by any thread; its
// failure is a programming error the caller reports before stopping.
[[nodiscard]] Result<const Layouts*> built_in_layouts();

// Test hook: while it lives, built_in_layouts answers with what
// parse_layouts made of `document` (a broken one gives its error) in place
// of the program's own. One at a time; what it hands out lasts as long.
class ScopedLayoutsDocumentForTesting {
 public:
  explicit ScopedLayoutsDocumentForTesting(std::string_view document);
  ~ScopedLayoutsDocumentForTesting();
  ScopedLayoutsDocumentForTesting(const ScopedLayoutsDocumentForTesting&) = delete;
  ScopedLayoutsDocumentForTesting& operator=(const ScopedLayoutsDocumentForTesting&) = delete;

 private:
  Result<Layouts> parsed_;
};

}  // namespace tw::labs
