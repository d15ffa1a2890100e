// The JSON form of the settings: `Settings` leaves out labs, language, theme,
// long_press_ms and webdav at their defaults; `Trail`, `Label` and `WebDav`
// are written whole. The WebDAV password is written in its sealed form
// (webdav_password.h), or clear by a writer made with json::Secrets::kClear.
// Each is read from its object or array form.
#pragma once

#include "core/base/json/fwd.h"
#include "core/config/config/settings.h"

namespace tw::config {

// "system", "light", "dark".
[[nodiscard]] json::Status read_json(json::Source& in, Theme& out);
void write_json(json::Writer& out, Theme value);

// "struct Trail" (5 elements), "struct Label" (7), "struct WebDav" (5),
// "struct Settings" (16); nothing required.
[[nodiscard]] json::Status read_json(json::Source& in, Trail& out);
void write_json(json::Writer& out, const Trail& value);
[[nodiscard]] json::Status read_json(json::Source& in, Label& out);
void write_json(json::Writer& out, const Label& value);
[[nodiscard]] json::Status read_json(json::Source& in, WebDav& out);
void write_json(json::Writer& out, const WebDav& value);
[[nodiscard]] json::Status read_json(json::Source& in, Settings& out);
void write_json(json::Writer& out, const Settings& value);

}  // namespace tw::config
