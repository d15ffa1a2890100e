/*
 * Maps the settings records to and from JSON through constant tables that pair a member with its
 * key, and the read and write functions at the end hand over to those tables. Two places need more
 * than a table entry: the WebDAV password, whose stored text is spread over `password` and
 * `sealed`, and the test that decides whether the WebDAV account is written. Sealing and opening
 * don't happen here, so a save to the file has to call `seal_webdav_password` before writing, and
 * a load has to call `open_webdav_password` after reading.
 */
#include "core/config/config/settings_json.h"

#include <string>

#include "core/base/json/record.h"
#include "core/config/config/detail/table_size.h"
#include "core/config/config/labs_settings_json.h"
#include "core/config/config/webdav_password.h"

namespace tw::config {

namespace {

constexpr auto kThemes = json::enum_table<Theme>({
    {"system", Theme::kSystem},
    {"light", Theme::kLight},
    {"dark", Theme::kDark},
});
// `kThemeCount` is kept by hand beside the enum, so a new theme means changing the enum, that
// constant and this table together; the build stops when the last two disagree.
static_assert(detail::kTableSize<decltype(kThemes)> == kThemeCount);

constexpr auto kTrail = json::record<Trail>(
    "Trail", json::field<&Trail::show>("show"), json::field<&Trail::width>("width"),
    json::field<&Trail::border>("border"), json::field<&Trail::fade_out>("fade_out"),
    json::field<&Trail::color_normal>("color_normal"));
static_assert(detail::kTableSize<decltype(kTrail)> == 5);

constexpr auto kLabel = json::record<Label>(
    "Label", json::field<&Label::show>("show"), json::field<&Label::arrows>("arrows"),
    json::field<&Label::font_size>("font_size"), json::field<&Label::pos>("pos"),
    json::field<&Label::border>("border"), json::field<&Label::color_normal>("color_normal"),
    json::field<&Label::hold_ms>("hold_ms"));
static_assert(detail::kTableSize<decltype(kLabel)> == 7);

// Fills two members from one JSON string, which is why the field can't be read straight into
// `password`. When the string can't be read, `webdav` is left as it was.
json::Status read_password(json::Source& in, WebDav& webdav) {
  std::string stored;
  if (auto st = read_json(in, stored); !st) return st;
  take_stored_password(webdav, stored);
  return {};
}

void write_password(json::Writer& out, const WebDav& webdav) {
  // The clear form falls back to the sealed text of a password that did not
  // open, so that it survives a round trip through the settings window.
  if (out.secrets() == json::Secrets::kClear && !webdav.password.empty()) {
    // The clear text leaves memory here, and just for a writer that was made to show secrets.
    out.string(webdav.password);
  } else {
    // Gives the kept token while the password is unchanged, else "". A password typed but not yet
    // sealed is therefore written as "" and would be lost, so sealing must come first.
    out.string(stored_password(webdav));
  }
}

constexpr auto kWebDav = json::record<WebDav>("WebDav", json::field<&WebDav::enabled>("enabled"),
                                              json::field<&WebDav::url>("url"),
                                              json::field<&WebDav::username>("username"),
                                              json::field<&WebDav::password>("password")
                                                  .read_with(&read_password)
                                                  .write_with(&write_password),
                                              json::field<&WebDav::path>("path"));
// The literal is compared with the table, not with the struct: `WebDav` has a sixth member,
// `sealed`, which stays out of the JSON on purpose.
static_assert(detail::kTableSize<decltype(kWebDav)> == 5);

// A sealed password that could not be opened reads as empty, which alone
// would make the account look like the default: keep writing it then.
bool skip_webdav(const Settings& s) {
  // Example: the file held a token that didn't open, and the other settings are the defaults.
  // `password` is "" and equality ignores `sealed`, so the first test is true; `stored_password`
  // still returns the token, so the result is false and the account is written.
  return webdav_is_default(s.webdav) && stored_password(s.webdav).empty();
}

// `webdav` has its own skip test because comparing with the default would overlook a token that is
// still sealed.
constexpr auto kSettings = json::record<Settings>(
    "Settings", json::field<&Settings::labs>("labs").skip_if_default(),
    json::field<&Settings::language>("language").skip_if_default(),
    json::field<&Settings::theme>("theme").skip_if_default(),
    json::field<&Settings::drag_timeout_ms>("drag_timeout_ms"),
    json::field<&Settings::drag_timeout_hint>("drag_timeout_hint"),
    json::field<&Settings::long_press_ms>("long_press_ms").skip_if_default(),
    json::field<&Settings::min_stroke_px>("min_stroke_px"),
    json::field<&Settings::pause_hotkey>("pause_hotkey"),
    json::field<&Settings::pause_on_fullscreen>("pause_on_fullscreen"),
    json::field<&Settings::show_tray>("show_tray"),
    json::field<&Settings::update_check>("update_check"),
    json::field<&Settings::update_notify>("update_notify"),
    json::field<&Settings::scribble_bomb>("scribble_bomb"), json::field<&Settings::trail>("trail"),
    json::field<&Settings::label>("label"),
    json::field<&Settings::webdav>("webdav").skip_if(&skip_webdav));
static_assert(detail::kTableSize<decltype(kSettings)> == 16);

}  // namespace

json::Status read_json(json::Source& in, Theme& out) {
  return kThemes.read(in, out);
}
void write_json(json::Writer& out, Theme value) {
  kThemes.write(out, value);
}

json::Status read_json(json::Source& in, Trail& out) {
  return kTrail.read(in, out);
}
void write_json(json::Writer& out, const Trail& value) {
  kTrail.write(out, value);
}
json::Status read_json(json::Source& in, Label& out) {
  return kLabel.read(in, out);
}
void write_json(json::Writer& out, const Label& value) {
  kLabel.write(out, value);
}
json::Status read_json(json::Source& in, WebDav& out) {
  return kWebDav.read(in, out);
}
void write_json(json::Writer& out, const WebDav& value) {
  kWebDav.write(out, value);
}
json::Status read_json(json::Source& in, Settings& out) {
  return kSettings.read(in, out);
}
void write_json(json::Writer& out, const Settings& value) {
  kSettings.write(out, value);
}

}  // namespace tw::config
