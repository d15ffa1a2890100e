#include "core/config/store/store.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "core/base/json/reader.h"
#include "core/base/text/utf8.h"
#include "core/config/config/config_json.h"
#include "core/config/config/webdav_password.h"
#include "core/config/i18n/translate.h"
#include "core/config/store/file_time.h"
#include "core/config/store/normalise.h"
#include "core/config/store/schema_version.h"
#include "core/os/files/path_text.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"

namespace tw::store {

namespace {

// How many kept files of one second's recoveries get a name of their own.
constexpr int kMaxBrokenNames = 1000;

std::unexpected<Error> wrapped(ErrorCode code, std::string_view format_text,
                               const std::filesystem::path& path, std::string_view cause) {
  return fail(code, fmt::format(fmt::runtime(format_text), files::path_text(path), cause));
}

// An error that carries only the cause's own text, as the backup and
// recovery steps report them.
std::unexpected<Error> bare(const Error& cause) {
  return fail(cause.code(), cause.text());
}

Result<config::Config> parse_without_normalising(std::string_view text) {
  json::Parsed<config::Config> parsed = json::read<config::Config>(text::strip_leading_boms(text));
  if (!parsed) return fail(ErrorCode::kInvalidArgument, parsed.error().text());
  return std::move(*parsed);
}

// ---- The version backup's password --------------------------------------

// The byte offset of a reader position (1-based line and byte column).
std::size_t offset_of(std::string_view text, json::Position pos) {
  std::size_t offset = 0;
  for (std::size_t line = 1; line < pos.line; ++line) {
    std::size_t nl = text.find('\n', offset);
    if (nl == std::string_view::npos) return text.size();
    offset = nl + 1;
  }
  return offset + (pos.column > 0 ? pos.column - 1 : 0);
}

// Moves `in` onto the value of member `key` of the object it is at.
bool enter_member(json::Reader& in, std::string_view key) {
  auto kind = in.peek();
  if (!kind || *kind != json::Kind::kObject || !in.begin_object("")) return false;
  for (;;) {
    auto name = in.next_key();
    if (!name || !*name) return false;
    if (**name == key) return true;
    if (!in.skip()) return false;
  }
}

// Where the string literal of settings.webdav.password stands in `text`
// (quotes included), when the file writes those records as objects.
std::optional<std::pair<std::size_t, std::size_t>> password_literal(std::string_view text) {
  json::Reader in(text);
  if (!enter_member(in, "settings") || !enter_member(in, "webdav") ||
      !enter_member(in, "password")) {
    return std::nullopt;
  }
  const std::size_t after_key = offset_of(text, in.position()) + 1;
  auto kind = in.peek();
  if (!kind || *kind != json::Kind::kString || !in.read_string("")) return std::nullopt;
  const std::size_t close = offset_of(text, in.position());
  const std::size_t open = text.find('"', after_key);
  if (open >= close || close >= text.size() || text[close] != '"') return std::nullopt;
  return std::pair{open, close + 1};
}

// The bytes to keep as a version backup: the file as it was, except that a
// clear WebDAV password is replaced by its sealed text, so no backup ever
// holds it in the clear.
Result<std::string> backup_bytes(std::string bytes, config::Config old, const StoreIo& io) {
  config::WebDav& webdav = old.settings.webdav;
  if (webdav.sealed || webdav.password.empty()) return bytes;
  if (auto sealed = config::seal_webdav_password(webdav, io.key_file); !sealed) {
    return bare(sealed.error());
  }
  const std::string token(config::stored_password(webdav));
  std::string_view body = text::strip_leading_boms(bytes);
  const std::size_t skipped = bytes.size() - body.size();
  if (auto span = password_literal(body)) {
    bytes.replace(skipped + span->first, span->second - span->first, fmt::format("\"{}\"", token));
    return bytes;
  }
  // Written in the array form: keep the content rather than the bytes.
  return config::config_to_json(old, old.version);
}

bool reads_as_config(std::string_view bytes) {
  return text::validate_utf8(bytes) && parse_config(bytes);
}

// Writes the backup unless a complete one exists. It is written whole under
// its temporary name first and then moved into place, so an existing name is
// always a complete backup; one that does not read as a configuration (an
// older version's crash) counts as absent. The configuration's own write
// flushes the folder afterwards.
Result<void> write_backup(files::FileSystem& fs, const std::filesystem::path& backup,
                          std::string_view bytes) {
  bool replace = false;
  if (Result<std::string> existing = fs.read_file(backup); existing) {
    if (reads_as_config(*existing)) return {};
    log_line(logtext::core::kBrokenBackupReplaced, files::path_text(backup));
    replace = true;
  } else if (existing.error().code() != ErrorCode::kNotFound) {
    return bare(existing.error());
  }
  const std::filesystem::path temp = files::temp_path_for(backup);
  auto file = fs.create(temp, files::CreateMode::kTruncate);
  if (!file) return bare(file.error());
  Result<void> done = (*file)->write(bytes);
  if (done) done = (*file)->flush();
  if (done) done = (*file)->close();
  file->reset();
  if (done) done = replace ? fs.rename(temp, backup) : fs.rename_new(temp, backup);
  if (!done) {
    (void)fs.remove(temp);
    // Another save moved its complete backup into place first.
    if (!replace && files::is_already_exists(done.error())) return {};
    return bare(done.error());
  }
  return {};
}

std::uint64_t stored_version_of(const json::Value& root) {
  const json::Value* v = root.find("version");
  if (v && v->kind() == json::Kind::kNumber && v->as_number().type() == json::Number::Type::kU64) {
    return v->as_number().as_u64();
  }
  return 1;
}

}  // namespace

Result<config::Config> parse_config(std::string_view text) {
  Result<config::Config> config = parse_without_normalising(text);
  if (config) normalise_config(*config);
  return config;
}

Result<config::Config> read_config(const std::filesystem::path& path, const StoreIo& io) {
  Result<std::string> bytes = io.fs->read_file(path);
  if (!bytes) return wrapped(bytes.error().code(), "读取 {} 失败: {}", path, bytes.error().text());
  if (auto utf8 = text::validate_utf8(*bytes); !utf8) {
    return wrapped(ErrorCode::kInvalidArgument, "读取 {} 失败: {}", path, utf8.error().text());
  }
  Result<config::Config> config = parse_config(*bytes);
  if (!config) {
    return wrapped(ErrorCode::kInvalidArgument, "解析 {} 失败: {}", path, config.error().text());
  }
  // A password that does not open stays sealed and is written back as it was.
  if (auto opened = config::open_webdav_password(config->settings.webdav, io.key_file); !opened) {
    log_line(logtext::core::kWebDavPasswordSealed, opened.error().text());
  }
  return config;
}

std::string config_to_json(const config::Config& config) {
  return config::config_to_json(config, effective_version(config));
}

Result<void> write_config(const std::filesystem::path& path, const config::Config& config,
                          const StoreIo& io) {
  config::Config sealed = config;
  if (auto done = config::seal_webdav_password(sealed.settings.webdav, io.key_file); !done) {
    return wrapped(ErrorCode::kIo, "写入 {} 失败: {}", path, done.error().text());
  }
  return files::write_side_file(*io.fs, path, config_to_json(sealed), io.lock_wait);
}

Result<void> save_config_with_backup(const std::filesystem::path& path,
                                     const config::Config& config, const StoreIo& io) {
  files::FileSystem& fs = *io.fs;
  if (!fs.status(path)) return write_config(path, config, io);

  Result<std::string> bytes = fs.read_file(path);
  if (!bytes) return bare(bytes.error());
  if (auto utf8 = text::validate_utf8(*bytes); !utf8) {
    return fail(ErrorCode::kInvalidArgument, utf8.error().text());
  }
  Result<config::Config> old = parse_config(*bytes);
  if (!old) return bare(old.error());
  json::Parsed<json::Value> root = json::parse(text::strip_leading_boms(*bytes));
  if (!root) return fail(ErrorCode::kInvalidArgument, root.error().text());

  const std::uint64_t file_version = stored_version_of(*root);
  if (file_version < effective_version(config)) {
    Result<std::string> kept = backup_bytes(std::move(*bytes), std::move(*old), io);
    if (!kept) return std::unexpected(std::move(kept.error()));
    const auto backup = path.parent_path() / fmt::format("config.v{}.bak.json", file_version);
    if (auto done = write_backup(fs, backup, *kept); !done) return done;
  }
  return write_config(path, config, io);
}

Result<config::Config> replace_unreadable_config(const std::filesystem::path& path,
                                                 config::Config replacement, std::uint64_t now,
                                                 const StoreIo& io) {
  if (read_config(path, io)) {
    return fail(ErrorCode::kInvalidArgument, i18n::translate("config.recovery_readable"));
  }
  normalise_config(replacement);
  Result<std::string> stamp = utc_stamp(now);
  if (!stamp) return std::unexpected(std::move(stamp.error()));

  files::FileSystem& fs = *io.fs;
  // The broken bytes get their own name first and config.json is then
  // replaced in one rename, so a crash leaves config.json in place and the
  // bytes in it or in the one kept file. A name taken in the same second
  // gets the next suffix; an empty file under it holds nothing and goes.
  const std::filesystem::path folder = path.parent_path();
  std::filesystem::path broken;
  for (int n = 1;; ++n) {
    broken = folder / (n == 1 ? fmt::format("config.broken-{}.json", *stamp)
                              : fmt::format("config.broken-{}-{}.json", *stamp, n));
    Result<void> kept = files::keep_copy(fs, path, broken);
    if (kept) break;
    if (!files::is_already_exists(kept.error()) || n == kMaxBrokenNames) return bare(kept.error());
    if (auto taken = fs.status(broken); taken && taken->size == 0) (void)fs.remove(broken);
  }
  if (auto synced = fs.sync_directory(folder); !synced) {
    (void)fs.remove(broken);
    return bare(synced.error());
  }
  if (auto written = write_config(path, replacement, io); !written) {
    (void)fs.remove(broken);  // the bytes are still in config.json
    return std::unexpected(std::move(written.error()));
  }
  return replacement;
}

}  // namespace tw::store
