// The pet manifest: the 27 characters, 7 mice, 7 pads and 9 keyboard skins
// with their display-name keys and picture paths, and the fixed points of
// the pet's body (builtin/manifest.json, which the settings interface shares).
// The menu rows of characters and skins are made from it here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/base/json/source.h"

namespace tw::labs {

using Point2 = std::array<float, 2>;
using TileRect = std::array<std::uint32_t, 4>;  // x, y, width, height in sheet pixels

// Sprite characters' poses in their mood sheet.
struct Poses {
  std::optional<std::string> reach;             // reach sheet ("claude", "chatgpt")
  std::optional<std::array<TileRect, 2>> arms;  // arm sprites, without a reach sheet
  float center_x = 0;
  std::array<float, 4> active_x{};
  std::array<std::array<float, 4>, 2> sleeves{};
  TileRect tap{}, focus{}, combo{}, bonus{}, sleep{};
  std::string cover;  // covered-eyes picture

  friend bool operator==(const Poses&, const Poses&) = default;
};

struct PartAnchors {
  Point2 tip{};
  std::array<Point2, 2> eyes{};

  friend bool operator==(const PartAnchors&, const PartAnchors&) = default;
};

struct Part {
  std::string id;
  std::string name;              // translation key
  std::string series;            // characters: "dolls", "variants", "cats", "dogs", "friends"
  std::optional<TileRect> tile;  // sprite characters' base tile
  std::optional<Poses> moods;
  std::vector<std::string> accent;  // skins: codes of accent caps
  std::vector<std::string> layers;  // picture paths, in layer order
  std::string coat;                 // vector characters, "#rrggbb"
  std::string shade;
  std::vector<std::string> colors;  // skins: six "#rrggbb"
  PartAnchors anchors;

  friend bool operator==(const Part&, const Part&) = default;
};

struct Anchors {
  std::array<Point2, 2> shoulders{};
  std::array<Point2, 2> rest_paws{};
  Point2 portrait_base{};

  friend bool operator==(const Anchors&, const Anchors&) = default;
};

struct Manifest {
  Anchors anchors;
  std::vector<Part> characters;
  std::vector<Part> mouse;
  std::vector<Part> pad;
  std::vector<Part> board;

  friend bool operator==(const Manifest&, const Manifest&) = default;
};

[[nodiscard]] json::Status read_json(json::Source& in, Poses& out);
[[nodiscard]] json::Status read_json(json::Source& in, PartAnchors& out);
[[nodiscard]] json::Status read_json(json::Source& in, Part& out);
[[nodiscard]] json::Status read_json(json::Source& in, Anchors& out);
[[nodiscard]] json::Status read_json(json::Source& in, Manifest& out);

// Reads a manifest; the error names the item in the JSON reader's words,
// after "pet manifest: ".
[[nodiscard]] Result<Manifest> parse_manifest(std::string_view document);

// The program's manifest, parsed once on first use by any thread; its
// failure is a programming error the caller reports before stopping.
[[nodiscard]] Result<const Manifest*> built_in_manifest();

// The entry whose id is `id`; none when the list has no such entry (the
// renderer then takes the first).
const Part* find_part(const std::vector<Part>& parts, std::string_view id);

enum class LabsMenuKind : std::uint64_t { kCharacter = 0, kBoardSkin = 1 };

// One row of the labs menu.
struct LabsMenuEntry {
  LabsMenuKind kind = LabsMenuKind::kCharacter;
  std::string id;
  std::string label;        // translated name, or the key
  std::string group_label;  // translated group key, or the key

  friend bool operator==(const LabsMenuEntry&, const LabsMenuEntry&) = default;
};

// Appends a row per character of `series` (byte-equal), in manifest order.
void character_entries(std::vector<LabsMenuEntry>& entries, const Manifest& manifest,
                       std::string_view series, std::string_view group_key);
// Appends a row per keyboard skin, grouped under "labs.board".
void board_entries(std::vector<LabsMenuEntry>& entries, const Manifest& manifest);

}  // namespace tw::labs
