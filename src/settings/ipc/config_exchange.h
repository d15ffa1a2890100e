// The configuration as the settings window exchanges it: read from a command's
// argument value tree, written as compact text, and the settings as a
// key-sorted value tree for the diagnostics report. The records and their
// rules are config.json's (core/config); actions and steps alone are in
// action_exchange.h.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json/value.h"
#include "core/config/config/config.h"

namespace tw::settings {

// An argument that could not be read: its key and the reader's message. The
// dispatch turns it into the invalid-argument text naming the command.
struct ArgumentError {
  std::string key;
  std::string reason;

  friend bool operator==(const ArgumentError&, const ArgumentError&) = default;
};

template <typename T>
using ArgumentResult = std::expected<T, ArgumentError>;

// Appends the compact text of `config` to `out`, with "version" the
// effective schema version and the WebDAV password clear (a sealed one that
// did not open stays sealed). Cannot fail.
void write_config_exchange(const config::Config& config, std::string& out);

// Reads the member `key` of the argument object `arguments` as a Config:
// repeated keys keep their last value, unknown members are skipped, defaults
// are config.json's and nothing is normalised. Fails with the reader's bare
// message: "invalid type: …, expected struct Config" for a missing member or
// one that is not an object, "missing field `…`", "unknown variant `…`, …",
// "recursion limit exceeded" beyond 127 nested levels.
[[nodiscard]] ArgumentResult<config::Config> read_config_argument(const json::Value& arguments,
                                                                  std::string_view key);

// As read_config_argument, but a missing member or null gives no Config.
[[nodiscard]] ArgumentResult<std::optional<config::Config>> read_optional_config_argument(
    const json::Value& arguments, std::string_view key);

// The settings as written in the exchange, as a value tree whose objects
// order their members by key in byte order at every depth.
json::Value settings_value_tree(const config::Settings& settings);

}  // namespace tw::settings
