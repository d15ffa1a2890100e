#include "settings/ipc/config_exchange.h"

#include <utility>

#include "core/base/json/messages.h"
#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/config/config/config_json.h"
#include "core/config/config/settings_json.h"
#include "core/config/store/schema_version.h"
#include "settings/ipc/detail/value_tree.h"

namespace tw::settings {

namespace {

constexpr std::string_view kConfig = "struct Config";

const json::Value* member(const json::Value& arguments, std::string_view key) {
  const json::Value* value = arguments.find(key);
  return value && !value->is_null() ? value : nullptr;
}

ArgumentResult<config::Config> read_config(const json::Value* value, std::string_view key) {
  // The document itself must be an object, though its records also read from
  // arrays.
  if (value == nullptr || !value->is_object()) {
    const std::string found =
        value ? json::describe(*value, json::TreeForm::kArguments) : "unit value";
    return std::unexpected(ArgumentError{std::string(key), json::invalid_type(found, kConfig)});
  }
  auto config = detail::read_value_tree<config::Config>(*value);
  if (!config) return std::unexpected(ArgumentError{std::string(key), config.error().message()});
  return std::move(*config);
}

}  // namespace

void write_config_exchange(const config::Config& config, std::string& out) {
  json::Writer w(out, json::Layout::kCompact, json::Secrets::kClear);
  config::write_config_record(w, config, store::effective_version(config));
}

ArgumentResult<config::Config> read_config_argument(const json::Value& arguments,
                                                    std::string_view key) {
  return read_config(member(arguments, key), key);
}

ArgumentResult<std::optional<config::Config>> read_optional_config_argument(
    const json::Value& arguments, std::string_view key) {
  const json::Value* value = member(arguments, key);
  if (value == nullptr) return std::nullopt;
  return read_config(value, key);
}

json::Value settings_value_tree(const config::Settings& settings) {
  std::string text;
  json::Writer w(text, json::Layout::kCompact, json::Secrets::kClear);
  write_json(w, settings);
  // Only bytes that are not UTF-8, which no reader lets into a Settings, keep
  // the text from parsing.
  json::Parsed<json::Value> tree = json::parse(text);
  return tree ? tree->canonical() : json::Value(json::Value::Object{});
}

}  // namespace tw::settings
