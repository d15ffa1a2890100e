/*
 * Builds the output of commands that can be answered without doing any work. Texts come from
 * i18n::translate by key, and line adds the final newline to each, so the callers can write the
 * strings out as they are.
 */
#include "core/shell/cli/replies.h"

#include "core/config/i18n/translate.h"
#include "core/version.h"

namespace tw::cli {
namespace {

std::string line(std::string text) {
  text.push_back('\n');
  return text;
}

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

std::string help_text() {
  return line(i18n::translate("cli.help", {{"version", kProgramVersion}}));
}

// Picks the reply by the variant's type. The named lambdas win over the generic one because a
// non-template overload is preferred when both match equally well. A new Command alternative
// therefore compiles without a lambda here and yields nothing, which means it has to be run.
std::optional<Reply> immediate_reply(const Command& command) {
  return std::visit(Overloaded{
                        [](const ShowHelp&) -> std::optional<Reply> {
                          return Reply{help_text(), "", kExitOk};
                        },
                        [](const UnknownCommand& c) -> std::optional<Reply> {
                          return Reply{
                              help_text(),
                              line(i18n::translate("cli.unknown_command", {{"cmd", c.word}})),
                              kExitUsage};
                        },
                        [](const MissingArgument& c) -> std::optional<Reply> {
                          return Reply{"", line(i18n::translate(c.key)), kExitUsage};
                        },
                        [](const DoNothing&) -> std::optional<Reply> { return Reply{}; },
                        [](const auto&) -> std::optional<Reply> { return std::nullopt; },
                    },
                    command);
}

Reply read_error_reply(std::string_view path, std::string_view error_text) {
  return Reply{"", line(i18n::translate("error.read_file", {{"path", path}, {"err", error_text}})),
               kExitFailure};
}

}  // namespace tw::cli
