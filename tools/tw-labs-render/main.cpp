// tw-labs-render: draws the desktop pet's scene or the key visualiser's
// bubble stack to a PNG file, texts included, so a person (or a test) can
// look at every character. See tools/README.md.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "core/base/text/utf8.h"
#include "core/os/files/file_system.h"
#include "core/shell/png/png.h"
#include "core/shell/raster/pixel.h"
#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/keyviz/bubbles.h"
#include "labs/keyviz/key_code.h"
#include "labs/pet/board.h"
#include "labs/pet/paws.h"
#include "labs/render/scene.h"
#include "platform/text_raster/text_raster.h"

namespace {

using namespace tw;
using namespace tw::labs;

// Turns one command line into one PNG. The argument loop in main fills shared options, then one of
// three commands builds a pixel image, blends its text items on top and hands it to save. A scene
// first replays its scripted events into a pet state, then draws that state at one moment; the
// contact sheet sets up its states by hand and tiles many such drawings, while bubbles skips the
// pet entirely. Bad arguments print the usage and exit with 2, a failed drawing or write exits
// with 1.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Views a string literal, so data() ends in a NUL as fputs needs; a view of part of a string would
// not do here.
constexpr std::string_view kUsage =
    "usage: tw-labs-render scene [--character <id>] [--board <skin>] [--layout <size>] "
    "[--width <W>] [--event <kind:value:ms>]... [--at <ms>] [--reduced] --out <file.png>\n"
    "       tw-labs-render contact [--width <W>] --out <file.png>\n"
    "       tw-labs-render bubbles [--label <text[:count[:ms]]>]... [--size <0-2>] [--scale <s>] "
    "[--at <ms>] --out <file.png>\n"
    "events: key:<Code>:<ms> (press), up:<Code>:<ms>, click:<ms>, hint:<arrows>:<ms>, "
    "label:<text>:<ms>\n";

// Pixels lie row by row without padding, so (x, y) is at y * width + x. Colours are premultiplied
// by alpha, which both the text blending and save rely on.
struct Image {
  std::vector<raster::Pixel> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Succeeds only if the whole text is a number: "12" passes, while "12x" and "" fail. "12x" still
// leaves 12 in out, so callers must go by the result and not by the value.
template <typename T>
bool parse_number(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The text items drawn over the pixels in DejaVu Sans Bold, centred.
void draw_texts(Image& image, const SceneFrame& frame, platform::FontCache& fonts) {
  for (const SceneText& text : frame.texts) {
    if (text.alpha == 0 || text.size < 1 || text.text.empty()) continue;
    auto font = fonts.font("DejaVu Sans", static_cast<std::uint32_t>(text.size),
                           platform::FontWeight::kBold);
    // A missing font or a failed shaping drops just this text item; the picture is still written
    // and the exit code stays 0.
    if (!font) continue;
    auto shaped = (*font)->shape(text.text);
    if (!shaped || shaped->extent.width < 1 || shaped->extent.height < 1) continue;
    std::vector<std::uint8_t> coverage(
        static_cast<std::size_t>(shaped->extent.width) * shaped->extent.height, 0);
    platform::draw_text(
        *shaped, {coverage, shaped->extent.width, shaped->extent.height, shaped->extent.width});
    const std::int32_t left = text.x - shaped->extent.width / 2;
    const std::int32_t top = text.y - shaped->extent.height / 2;
    for (std::int32_t y = 0; y < shaped->extent.height; ++y) {
      for (std::int32_t x = 0; x < shaped->extent.width; ++x) {
        const std::int32_t px = left + x, py = top + y;
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
        // Glyph coverage scaled by the item's own alpha: coverage 255 with alpha 128 gives 128,
        // and very faint edges round down to 0 and are skipped.
        const unsigned a =
            coverage[static_cast<std::size_t>(y) * shaped->extent.width + x] * text.alpha / 255;
        if (a == 0) continue;
        raster::Pixel& p = image.pixels[static_cast<std::size_t>(py) * image.width + px];
        // Source-over for one channel of a premultiplied pixel. White at a = 128 over black gives
        // (255 * 128 + 0 * 127) / 255 = 128.
        const auto mix = [&](int shift, unsigned source) {
          const unsigned under = (p >> shift) & 0xFF;
          return ((source * a + under * (255 - a)) / 255) << shift;
        };
        // The alpha channel mixes towards 255, so text on a transparent background brings its own
        // opacity: a = 128 over alpha 0 leaves alpha 128.
        p = mix(24, 255) | mix(16, (text.colour >> 16) & 0xFF) | mix(8, (text.colour >> 8) & 0xFF) |
            mix(0, text.colour & 0xFF);
      }
    }
  }
}

// Shifting takes the bytes out lowest first, so 0xFF112233 becomes 33 22 11 FF (B, G, R, A)
// whatever the machine's byte order. The PNG gets straight alpha, hence the unpremultiply step.
int save(const Image& image, const std::filesystem::path& out) {
  std::vector<std::uint8_t> bgra(image.pixels.size() * 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    for (int k = 0; k < 4; ++k)
      bgra[i * 4 + k] = static_cast<std::uint8_t>(image.pixels[i] >> (8 * k));
  }
  files::FileSystem& fs = files::system_file_system();
  if (auto saved =
          png::save_png(fs, out, image.width, image.height, png::unpremultiply_to_rgba(bgra));
      !saved) {
    std::fputs(fmt::format("tw-labs-render: {}\n", saved.error().text()).c_str(), stderr);
    return kExitFailure;
  }
  return 0;
}

// Times are milliseconds on the script's own clock, which starts at 0. With at left at 0, only
// events stamped 0 are played.
struct SceneOptions {
  config::PetSettings pet;
  std::uint32_t width = 460;
  std::vector<std::string> events;
  std::uint64_t at = 0;
  bool reduced = false;
};

// Plays the scripted events up to `at` into the pet's state.
bool play(PetState& state, const Layouts& layouts, const SceneOptions& options, bool sprite) {
  for (const std::string& event : options.events) {
    const auto first = event.find(':');
    // The time follows the last colon and the kind precedes the first, so a value may hold colons
    // itself: "label:a:b:500" gives the value "a:b" at 500.
    const auto last = event.rfind(':');
    std::uint64_t t = 0;
    if (first == std::string::npos || !parse_number(std::string_view(event).substr(last + 1), t)) {
      return false;
    }
    const std::string_view kind = std::string_view(event).substr(0, first);
    // Checked before the time test below, so a misspelt kind is an error even when its event lies
    // after the drawn moment.
    if (kind != "key" && kind != "up" && kind != "click" && kind != "hint" && kind != "label") {
      return false;
    }
    // An event at exactly options.at still counts. Events are applied in the order given, not
    // sorted by time, so a script should list them in ascending order.
    if (t > options.at) continue;
    // With a single colon, as in "click:500", there is no middle part and the value is empty.
    const std::string value = first == last ? "" : event.substr(first + 1, last - first - 1);
    if (kind == "key" || kind == "up") {
      // Presses and releases take the same path through key_tap; only this flag tells them apart.
      const KeyWord word = KeyWord::make(0, 0, false, kind == "key", false);
      if (!key_tap(state, layouts, t, options.pet, sprite, value, word)) return false;
    } else if (kind == "click") {
      // Stored as an end time, not a duration: a click at 500 sets 790. The click also counts as
      // the latest press for the typing rhythm.
      state.button_until = t + 290;
      state.typing.rhythm.last_press = t;
    } else if (kind == "hint") {
      GestureHint hint;
      std::size_t k = 0;
      // Stops at the end of the text or when the fixed glyph array is full; further arrows are
      // dropped.
      for (std::size_t at = 0; at < value.size() && k < hint.glyph.size(); ++k) {
        const auto decoded = text::decode_utf8(value, at);
        hint.glyph[k] = decoded.code_point;
        // Moves on by at least one byte, so a decoded length of 0 can't stall the loop.
        at += std::max<std::size_t>(decoded.length, 1);
      }
      state.gesture_hint = hint;
      state.hint_at = t;
    } else if (kind == "label") {
      state.shortcut_label = PetBubble{.text = value, .until = t + 1500};
    } else {
      return false;
    }
  }
  return true;
}

// Leaves the given state alone and works on a copy, because expiring and rendering may change it.
// Layout and scene errors are passed back for the caller to print.
Result<Image> draw_scene(const SceneOptions& options, const PetState& given, std::uint64_t now,
                         platform::FontCache& fonts) {
  const Layouts& layouts = **built_in_layouts();
  const Manifest& manifest = **built_in_manifest();
  // The layout depends on flags in the state, so events must be played before this call.
  auto layout = board_layout(layouts, options.pet, given.numpad_seen, given.iso_seen);
  if (!layout) return std::unexpected(layout.error());
  auto scene = build_scene(options.pet, layouts, **layout, options.width, {}, manifest);
  if (!scene) return std::unexpected(scene.error());
  PetState state = given;
  // Expiry comes before rendering, so the frame is drawn from the state as it stands at now.
  expire_pet_state(state, now);
  render_pet_frame(*scene, state, now, {.reduced_motion = options.reduced});
  // The pixels are copied only after render_pet_frame has run on the scene; the texts then go on
  // top.
  Image image{scene->frame.pixels, static_cast<std::int32_t>(scene->width),
              static_cast<std::int32_t>(scene->height)};
  draw_texts(image, scene->frame, fonts);
  return image;
}

int scene_command(SceneOptions options, const std::filesystem::path& out,
                  platform::FontCache& fonts) {
  const Manifest& manifest = **built_in_manifest();
  const Part* character = find_part(manifest.characters, options.pet.character);
  PetState state;
  // An unknown character id gives a null pointer and so plays the events with sprite false; it is
  // left to draw_scene to accept or refuse the id.
  if (!play(state, **built_in_layouts(), options, character && character->moods)) {
    std::fputs(kUsage.data(), stderr);
    return kExitUsage;
  }
  auto image = draw_scene(options, state, options.at, fonts);
  if (!image) {
    std::fputs(fmt::format("tw-labs-render: {}\n", image.error().text()).c_str(), stderr);
    return kExitFailure;
  }
  return save(*image, out);
}

// Every character in moods 0, 1, 5 and 6, one row each.
int contact_command(SceneOptions options, const std::filesystem::path& out,
                    platform::FontCache& fonts) {
  const Manifest& manifest = **built_in_manifest();
  // Overrides the command line, as do the character and the time below; board, layout and width
  // still apply.
  options.reduced = true;
  Image sheet;
  std::int32_t cell_w = 0, cell_h = 0;
  for (std::size_t row = 0; row < manifest.characters.size(); ++row) {
    options.pet.character = manifest.characters[row].id;
    for (int column = 0; column < 4; ++column) {
      PetState state;
      // Starts afresh for each cell, so the extra 20000 in column 2 doesn't leak into column 3.
      // There the last press is 20 seconds old, in the other columns it is at now.
      std::uint64_t now = 30000;
      state.typing.rhythm.last_press = now;
      if (column == 1) note_press(state.typing.rhythm, now);
      if (column == 2) now += 20000;
      if (column == 3) state.cover_eyes = true;
      auto image = draw_scene(options, state, now, fonts);
      if (!image) {
        std::fputs(fmt::format("tw-labs-render: {}\n", image.error().text()).c_str(), stderr);
        return kExitFailure;
      }
      // The first drawing fixes the cell size for the whole sheet. Later ones are read with the
      // same width and height, so every character must render at equal size.
      if (sheet.pixels.empty()) {
        cell_w = image->width;
        cell_h = image->height;
        sheet.width = cell_w * 4;
        sheet.height = cell_h * static_cast<std::int32_t>(manifest.characters.size());
        sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0xFFFFFFFF);
      }
      for (std::int32_t y = 0; y < cell_h; ++y) {
        for (std::int32_t x = 0; x < cell_w; ++x) {
          const raster::Pixel p = image->pixels[static_cast<std::size_t>(y) * cell_w + x];
          const unsigned a = p >> 24;
          raster::Pixel& under =
              sheet.pixels[(static_cast<std::size_t>(row) * cell_h + y) * sheet.width +
                           column * cell_w + x];
          // Over white, so the sheet reads in any viewer.
          const auto over = [&](int shift) { return (((p >> shift) & 0xFF) + (255 - a)) << shift; };
          under = 0xFF000000u | over(16) | over(8) | over(0);
        }
      }
    }
  }
  return save(sheet, out);
}

int bubbles_command(const std::vector<std::string>& labels, config::KeyvizSettings settings,
                    float scale, std::uint64_t at, const std::filesystem::path& out,
                    platform::FontCache& fonts) {
  KeyLabels list;
  for (const std::string& spec : labels) {
    KeyLabel label;
    // Splits at the first colon, unlike the events, so a label's text can't contain one. "A:3:200"
    // is text A, count 3, updated at 200; "A" alone has count 1.
    const auto colon = spec.find(':');
    label.text = spec.substr(0, colon);
    label.count = 1;
    if (colon != std::string::npos) {
      std::string_view rest = std::string_view(spec).substr(colon + 1);
      const auto second = rest.find(':');
      // An empty count, as in "A:", fails to parse and ends in the usage message before anything
      // is drawn.
      if (!parse_number(rest.substr(0, second), label.count) ||
          (second != std::string_view::npos &&
           !parse_number(rest.substr(second + 1), label.updated_at))) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
      }
    }
    list.labels.push_back(std::move(label));
  }
  const SceneFrame frame = draw_key_labels(list, settings, at, scale);
  Image image{frame.pixels, static_cast<std::int32_t>(frame.width),
              static_cast<std::int32_t>(frame.height)};
  draw_texts(image, frame, fonts);
  return save(image, out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage.data(), stderr);
    return kExitUsage;
  }
  const std::string& command = args[0];
  SceneOptions scene;
  config::KeyvizSettings keyviz;
  float scale = 1;
  std::vector<std::string> labels;
  std::filesystem::path out;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // The one flag without a value, so it must be handled before the check that another argument
    // follows.
    if (flag == "--reduced") {
      scene.reduced = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      std::fputs(kUsage.data(), stderr);
      return kExitUsage;
    }
    // Takes the next argument whatever it looks like, even one starting with dashes. A repeated
    // flag overwrites the earlier value, except --event and --label, which add up.
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--character") {
      scene.pet.character = value;
    } else if (flag == "--board") {
      scene.pet.board = value;
    } else if (flag == "--layout") {
      scene.pet.layout = value;
    } else if (flag == "--width") {
      // A minus sign already fails to parse for an unsigned number; 0 and anything above 4096 are
      // refused here.
      ok = parse_number(value, scene.width) && scene.width > 0 && scene.width <= 4096;
    } else if (flag == "--event") {
      scene.events.push_back(value);
    } else if (flag == "--at") {
      ok = parse_number(value, scene.at);
    } else if (flag == "--label") {
      labels.push_back(value);
    } else if (flag == "--size") {
      ok = parse_number(value, keyviz.size);
    } else if (flag == "--scale") {
      // The comparisons also refuse "nan" and "inf", which from_chars accepts for a float.
      ok = parse_number(value, scale) && scale > 0 && scale <= 8;
    } else if (flag == "--out") {
      out = value;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fputs(kUsage.data(), stderr);
      return kExitUsage;
    }
  }
  // Checked for all commands before any drawing starts.
  if (out.empty()) {
    std::fputs(kUsage.data(), stderr);
    return kExitUsage;
  }
  // One cache serves the whole run, so the contact sheet's many drawings share their fonts.
  platform::FontCache fonts;
  if (command == "scene") return scene_command(scene, out, fonts);
  if (command == "contact") return contact_command(scene, out, fonts);
  if (command == "bubbles") return bubbles_command(labels, keyviz, scale, scene.at, out, fonts);
  std::fputs(kUsage.data(), stderr);
  return kExitUsage;
}
