#include "settings/dispatch/dispatch.h"

#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "core/base/json/held.h"
#include "core/base/json/writer.h"
#include "labs/controls/floater.h"
#include "settings/app/program_state.h"
#include "settings/engine_link/engine_link.h"
#include "settings/ipc/css_rect.h"
#include "win/tray/control_window.h"

namespace tw::settings {
namespace {

const json::Value kNull;

// The error of reading `value` as the kind, if any.
std::optional<std::string> shape_error(ArgKind kind, const json::Value& value) {
  auto check = [&]<typename T>(std::type_identity<T>) -> std::optional<std::string> {
    auto read = json::read_held<T>(value);
    if (read) return std::nullopt;
    return read.error().text();
  };
  switch (kind) {
    case ArgKind::kBool:
      return check(std::type_identity<bool>{});
    case ArgKind::kU32:
      return check(std::type_identity<std::uint32_t>{});
    case ArgKind::kF64:
      return check(std::type_identity<double>{});
    case ArgKind::kString:
    case ArgKind::kOptString:
      return check(std::type_identity<std::string>{});
    case ArgKind::kStrings:
      return check(std::type_identity<std::vector<std::string>>{});
    case ArgKind::kArray:
      return check(std::type_identity<std::vector<json::Value>>{});
    case ArgKind::kOptCssRect:
      return check(std::type_identity<CssRect>{});
    case ArgKind::kValue:
    case ArgKind::kOptValue:
    case ArgKind::kState:
    case ArgKind::kWindow:
    case ArgKind::kApp:
      return std::nullopt;
  }
  return std::nullopt;
}

bool optional_kind(ArgKind kind) {
  return kind == ArgKind::kOptString || kind == ArgKind::kOptValue || kind == ArgKind::kOptCssRect;
}

void take_about_request(CommandCall& call) {
  const bool pending = call.state.about_requested.exchange(false, std::memory_order_acq_rel);
  call.invoke.resolver.resolve(pending ? "true" : "false");
}

void set_recorder_area(CommandCall& call) {
  const json::Value& rect = call.args.json("rect");
  AreaRequest request = ClearArea{};
  if (!rect.is_null()) request = *json::read_held<CssRect>(rect);  // checked when taken
  if (call.args.window != nullptr) call.state.recorder.send(*call.args.window, request);
  call.invoke.resolver.resolve("null");
}

// Starts or stops the engine's key recording: true only for a start the
// engine took.
void keys_capture(CommandCall& call) {
  const bool on = *json::read_held<bool>(call.args.json("on"));  // checked when taken
  const auto answered =
      send_to_engine(static_cast<platform::WParam>(win::ControlRequest::kRecording), on ? 1 : 0);
  call.invoke.resolver.resolve(on && answered && *answered == 1 ? "true" : "false");
}

// The floater button at the side asked, as a data URL; null when it cannot
// be drawn or written. A missing or unreadable picture is the built-in icon.
void floater_preview(CommandCall& call) {
  const json::Value& image = call.args.json("image");
  const std::string text = image.is_null() ? std::string() : *json::read_held<std::string>(image);
  const auto side = *json::read_held<std::uint32_t>(call.args.json("side"));  // checked when taken
  const auto url = labs::floater_preview(text, side);
  call.invoke.resolver.resolve(url ? json::to_compact(*url) : "null");
}

// The bodies built so far, by name.
struct BuiltBody {
  std::string_view name;
  void (*body)(CommandCall&);
};
constexpr BuiltBody kBuiltBodies[] = {
    {"take_about_request", take_about_request},
    {"set_recorder_area", set_recorder_area},
    {"keys_capture", keys_capture},
    {"floater_preview", floater_preview},
};

}  // namespace

const json::Value& TakenArgs::json(std::string_view key) const {
  for (const auto& [k, v] : values_) {
    if (k == key) return v;
  }
  return kNull;
}

Dispatcher::Dispatcher(Shell& shell, ProgramState& state, CurrentCommand& current)
    : shell_(shell), state_(state), current_(current) {
  for (const BuiltBody& b : kBuiltBodies) bodies_[*find_command(b.name)] = b.body;
}

bool Dispatcher::replace_body(std::string_view name, CommandBody body) {
  const auto index = find_command(name);
  if (!index) return false;
  bodies_[*index] = std::move(body);
  return true;
}

bool Dispatcher::handle(Invoke& invoke) {
  current_.set(invoke.command);
  const bool handled = dispatch(invoke);
  current_.clear();
  return handled;
}

bool Dispatcher::dispatch(Invoke& invoke) {
  const auto index = find_command(invoke.command);
  if (!index) return false;
  // Only the settings page's own window may call commands.
  if (invoke.window != kMainWindowLabel) {
    invoke.resolver.reject_text(fmt::format(fmt::runtime(kNotAllowedText), invoke.command));
    return true;
  }
  if (command_table()[*index].mode == CommandMode::kSync) {
    run(*index, invoke);
    return true;
  }
  auto task = std::make_shared<Invoke>(invoke);
  shell_.runtime().spawn_blocking([this, i = *index, task] { run(i, *task); });
  return true;
}

std::expected<TakenArgs, std::string> Dispatcher::take(std::size_t index, const Invoke& invoke) {
  const CommandSpec& spec = command_table()[index];
  TakenArgs taken;
  for (std::size_t i = 0; i < spec.arg_count; ++i) {
    const ArgSpec& arg = spec.args[i];
    switch (arg.kind) {
      case ArgKind::kState:
        taken.paths = shell_.paths();
        if (taken.paths == nullptr) {
          return std::unexpected(fmt::format(
              "state not managed for field `{}` on command `{}`; the program registers its "
              "state before its window runs",
              arg.key, spec.name));
        }
        continue;
      case ArgKind::kWindow:
        taken.window = shell_.window(invoke.window);
        continue;
      case ArgKind::kApp:
        taken.app = &shell_;
        continue;
      default:
        break;
    }
    // A repeated key keeps its last value, in nested objects too.
    const json::Value* given = invoke.args.find(arg.key);
    if (given == nullptr || (given->is_null() && optional_kind(arg.kind))) {
      if (!optional_kind(arg.kind)) {
        return std::unexpected(
            fmt::format("command {} missing required key {}", spec.name, arg.key));
      }
      taken.values_.emplace_back(arg.key, json::Value{});
      continue;
    }
    json::Value value = given->canonical();
    if (auto bad = shape_error(arg.kind, value)) {
      return std::unexpected(
          fmt::format("invalid args `{}` for command `{}`: {}", arg.key, spec.name, *bad));
    }
    taken.values_.emplace_back(arg.key, std::move(value));
  }
  return taken;
}

void Dispatcher::run(std::size_t index, Invoke& invoke) {
  auto taken = take(index, invoke);
  if (!taken) {
    invoke.resolver.reject_text(taken.error());
    return;
  }
  if (!bodies_[index]) {
    invoke.resolver.reject_text(fmt::format(fmt::runtime(kNotBuiltText), invoke.command));
    return;
  }
  CommandCall call{invoke, *taken, shell_, state_};
  bodies_[index](call);
}

}  // namespace tw::settings
