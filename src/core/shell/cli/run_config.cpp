/*
 * Chooses the starting configuration from the outcome of store::read_config. A good file is used
 * unchanged, a missing one leads to filtered defaults that are then saved, and an invalid one to
 * defaults held in memory only. Only the remaining read errors reach the caller as an error; the
 * other problems travel as a warning beside a usable configuration.
 */
#include "core/shell/cli/run_config.h"

#include <algorithm>
#include <utility>

#include "core/base/text/utf8.h"
#include "core/config/store/default_config.h"
#include "core/os/files/path_text.h"

namespace tw::cli {
namespace {

// An enabled application scope stays without a lookup, so only disabled ones depend on the program
// being installed. any_of is false for an empty range, which is why a group without members goes.
bool keeps_scope(const config::Scope& scope, const ProgramLookup& installed) {
  switch (scope.kind) {
    case config::ScopeKind::kGroup:
      return std::ranges::any_of(scope.members,
                                 [&](const config::AppMatch& m) { return installed(m.exe); });
    case config::ScopeKind::kApp:
      return !scope.disabled || (scope.app && installed(scope.app->exe));
    case config::ScopeKind::kGlobal:
    case config::ScopeKind::kSpecial:
      return true;
  }
  return true;
}

// The store names a non-UTF-8 file a read failure; the command line reports
// it as a parse failure, like any other file that is not a configuration.
std::string parse_warning(const std::filesystem::path& path, const store::StoreIo& io,
                          const Error& error) {
  // The error code does not tell bad encoding from bad content, so the file is read again to find
  // out. If this second read fails, or the bytes are valid UTF-8, the store's own text is used.
  const auto bytes = io.fs->read_file(path);
  if (bytes) {
    if (const auto utf8 = text::validate_utf8(*bytes); !utf8) {
      return "解析 " + files::path_text(path) + " 失败: " + utf8.error().text();
    }
  }
  return error.text();
}

}  // namespace

config::Config drop_scopes_of_missing_programs(config::Config config,
                                               const ProgramLookup& installed) {
  std::erase_if(config.scopes,
                [&](const config::Scope& scope) { return !keeps_scope(scope, installed); });
  return config;
}

Result<RunConfig> load_run_config(const std::filesystem::path& path, const ProgramLookup& installed,
                                  const store::StoreIo& io) {
  Result<config::Config> read = store::read_config(path, io);
  if (read) return RunConfig{std::move(*read), std::nullopt};
  switch (read.error().code()) {
    case ErrorCode::kNotFound: {
      RunConfig run{drop_scopes_of_missing_programs(store::default_config(), installed), {}};
      // A failed save only fills the warning; the filtered defaults are returned either way.
      if (auto saved = store::save_config_with_backup(path, run.config, io); !saved) {
        run.warning = saved.error().text();
      }
      return run;
    }
    case ErrorCode::kInvalidArgument:
      // Unlike the missing-file case, these defaults keep the scopes of programs that are not
      // installed.
      return RunConfig{store::default_config(), parse_warning(path, io, read.error())};
    default:
      return std::unexpected(std::move(read.error()));
  }
}

std::size_t binding_count(const config::Config& config) {
  std::size_t count = 0;
  for (const config::Scope& scope : config.scopes) count += scope.bindings.size();
  return count;
}

}  // namespace tw::cli
