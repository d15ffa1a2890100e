// Entry of the tracewhirl executable: reads the command line, selects the
// message language and runs the chosen mode or one-shot command. Modes whose
// subsystem is not part of this build say so and fail.
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/core.h>

#include "core/cli/command.h"
#include "core/cli/replies.h"
#include "core/files/file_system.h"
#include "core/i18n/setting.h"
#include "core/location/locations.h"
#include "core/text/utf8.h"

namespace {

using tw::cli::Reply;

int emit(const Reply& reply) {
  std::fputs(reply.out.c_str(), stdout);
  std::fputs(reply.err.c_str(), stderr);
  return reply.exit_code;
}

// A stand-in for a subsystem this build lacks: an explicit failure, never a
// silent success.
int not_available(std::string_view what) {
  return emit(Reply{"", fmt::format("tracewhirl: {} is not available in this build\n", what),
                    tw::cli::kExitFailure});
}

// The file as UTF-8 text, or the reply reporting why it could not be read.
std::variant<std::string, Reply> read_text_file(const std::string& path) {
  auto bytes = tw::files::posix_file_system().read_file(path);
  if (!bytes) return tw::cli::read_error_reply(path, bytes.error().message());
  if (const auto valid = tw::text::validate_utf8(*bytes); !valid) {
    return tw::cli::read_error_reply(path, valid.error().text());
  }
  return std::move(*bytes);
}

int run_engine_mode(const tw::cli::RunEngine&) {
  return not_available("the gesture engine");
}

struct Dispatch {
  int operator()(const tw::cli::RunEngine& c) const { return run_engine_mode(c); }
  int operator()(const tw::cli::OpenSettings&) const {
    return not_available("the settings program");
  }
  int operator()(const tw::cli::AfterUpdate& c) const {
    // A zero id names no process, so there is nothing to wait for.
    if (c.process_ids[0] != 0 || c.process_ids[1] != 0) {
      return not_available("waiting for the previous instance to exit");
    }
    return run_engine_mode(c.engine);
  }
  int operator()(const tw::cli::Autostart&) const { return not_available("start with Windows"); }
  int operator()(const tw::cli::Diagnose&) const { return not_available("diag"); }
  int operator()(const tw::cli::Import& c) const {
    for (const auto* path : {&c.gestures_path, c.prefs_path ? &*c.prefs_path : nullptr}) {
      if (path == nullptr) continue;
      const auto text = read_text_file(*path);
      if (const auto* reply = std::get_if<Reply>(&text)) return emit(*reply);
    }
    return not_available("the gestures importer");
  }
  int operator()(const tw::cli::RunLua& c) const {
    const auto text = read_text_file(c.script_path);
    if (const auto* reply = std::get_if<Reply>(&text)) return emit(*reply);
    return not_available("the Lua runner");
  }
  // Help, usage errors and "do nothing" are decided by the arguments alone.
  int operator()(const auto& c) const {
    return emit(*tw::cli::immediate_reply(tw::cli::Command(c)));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The streams are inherited here, so the console rule needs no attach.
  // The preferred UI languages are the simulated desktop's, which this process
  // does not start yet: the file's setting applies, else English.
  tw::i18n::init_language(tw::location::config_path(), {});
  return std::visit(Dispatch{}, tw::cli::parse_command(args));
}
