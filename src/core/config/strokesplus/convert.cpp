/*
 * Turns a list of recorded steps into one action, or into the reason why it cannot be one. The
 * active steps are sorted, checked, looked up in a method table and converted to pieces: a
 * finished action, key text, a pause or text to type. Steps that hold or release a modifier give
 * no piece but change a state that later key and mouse steps put in front of their keys. A single
 * piece becomes the action by itself; several are joined into a key sequence, or into a Lua script
 * if one types text. One step that fails refuses the whole list.
 */
#include "core/config/strokesplus/convert.h"

#include <algorithm>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/action/presets/catalog.h"
#include "core/base/text/ascii.h"
#include "core/base/text/decimal.h"
#include "core/base/text/unicode.h"
#include "core/config/strokesplus/key_names.h"
#include "core/config/strokesplus/key_text.h"
#include "core/config/strokesplus/lua_text.h"
#include "core/config/strokesplus/param_tests.h"
#include "core/gesture/keyseq/key_sequence.h"

namespace tw::strokesplus {

namespace {

// ---- What a step contributes ------------------------------------------------

struct LiteralText {
  // Kept as recorded; escaping happens only when join puts it in a script.
  std::string text;
  // Points into the recorded step, so the steps must outlive the pieces. It is read when the
  // typing preset is missing and the refusal has to name the method.
  std::string_view method;  // of the step that types it
};
using Piece = std::variant<config::Action, KeyText, Pause, LiteralText>;

// The modifiers held down by earlier steps, as key-sequence symbols in the
// order they were pressed; each at most once.
class HeldModifiers {
 public:
  void press(char symbol) {
    // Presses are not counted: Ctrl, Shift, Ctrl gives "^+", and a single Ctrl release then leaves
    // "+".
    if (symbols_.find(symbol) == std::string::npos) symbols_ += symbol;
  }
  void release(char symbol) {
    // Releasing a modifier that is not held changes nothing.
    if (auto at = symbols_.find(symbol); at != std::string::npos) symbols_.erase(at, 1);
  }
  bool empty() const { return symbols_.empty(); }
  const std::string& text() const { return symbols_; }

 private:
  std::string symbols_;
};

// Ten minutes. A longer delay is shortened to this, not refused.
constexpr std::uint32_t kMaxDelayMs = 600000;

// ---- The method table -----------------------------------------------------

enum class Kind : std::uint8_t {
  kRun,
  kRunProgram,
  kRunOrActivate,
  kOpenUrl,
  kSendKeys,
  kSendVKey,
  kSendHotKey,
  kModifierDown,
  kModifierUp,
  kVKeyDown,
  kVKeyUp,
  kSendText,
  kMouseClick,
  kMouseWheel,
  kDelay,
  kPreset,     // `preset`, no parameters
  kSetVolume,  // `preset` with "level"
  kSetClipboardText,
  kSkip,
  kCenterWindow,  // `preset`
  kWindowOp,      // `op`, given the action's window
  kWindowPreset,  // `preset`, given the action's window
};

// One row of the table. Rows are filled by position, so a field that comes before a used one needs
// a placeholder.
struct Method {
  std::string_view name;
  Kind kind;
  char symbol = 0;               // kModifierDown, kModifierUp
  std::string_view preset = {};  // the preset kinds
  config::WindowOpKind op = {};  // kWindowOp
  // A row with a note sends the binding to review even though its step converts.
  std::string_view note = {};    // added when the step converts
};

constexpr std::string_view kNoteSendKeys = "sp.reason.send_keys";
constexpr std::string_view kNoteMousePosition = "sp.reason.mouse_position";

// Several names may share a kind, and a row's data tells them apart where that matters. "Enable"
// and "Disable" both become the same toggle, which is why both carry a note.
constexpr Method kMethods[] = {
    {"Run", Kind::kRun},
    {"RunProgram", Kind::kRunProgram},
    {"RunOrActivate", Kind::kRunOrActivate},
    {"OpenURL", Kind::kOpenUrl},
    {"SendKeys", Kind::kSendKeys, 0, {}, {}, kNoteSendKeys},
    {"SendVKey", Kind::kSendVKey},
    {"SendAppCommand", Kind::kSendVKey},
    {"SendHotKey", Kind::kSendHotKey},
    {"SendControlDown", Kind::kModifierDown, '^'},
    {"SendShiftDown", Kind::kModifierDown, '+'},
    {"SendAltDown", Kind::kModifierDown, '%'},
    {"SendWinDown", Kind::kModifierDown, '#'},
    {"SendControlUp", Kind::kModifierUp, '^'},
    {"SendShiftUp", Kind::kModifierUp, '+'},
    {"SendAltUp", Kind::kModifierUp, '%'},
    {"SendWinUp", Kind::kModifierUp, '#'},
    {"SendVKeyDown", Kind::kVKeyDown},
    {"SendVKeyUp", Kind::kVKeyUp},
    {"SendString", Kind::kSendText},
    {"SendCharacter", Kind::kSendText},
    {"SendUnicodeString", Kind::kSendText},
    {"MouseClick", Kind::kMouseClick, 0, {}, {}, kNoteMousePosition},
    {"MouseWheel", Kind::kMouseWheel, 0, {}, {}, kNoteMousePosition},
    {"Delay", Kind::kDelay},
    {"Sleep", Kind::kDelay},
    {"Enable", Kind::kPreset, 0, "tracewhirl.toggle_pause", {}, "sp.reason.pause_toggle"},
    {"Disable", Kind::kPreset, 0, "tracewhirl.toggle_pause", {}, "sp.reason.pause_toggle"},
    {"OpenSettings", Kind::kPreset, 0, "tracewhirl.settings"},
    {"LockWorkStation", Kind::kPreset, 0, "system.lock"},
    {"TogglePlaybackMute", Kind::kPreset, 0, "media.mute"},
    {"SetPlaybackVolume", Kind::kSetVolume, 0, "media.set_volume"},
    {"SetClipboardText", Kind::kSetClipboardText},
    {"ConsumePhysicalInput", Kind::kSkip},
    {"InvokeObjectMethodByName", Kind::kCenterWindow, 0, "window.center"},
    {"MaximizeOrRestoreWindow", Kind::kWindowOp, 0, {}, config::WindowOpKind::kToggleMaximize},
    {"MinimizeWindow", Kind::kWindowOp, 0, {}, config::WindowOpKind::kMinimize},
    {"CloseWindow", Kind::kWindowOp, 0, {}, config::WindowOpKind::kClose},
    {"ToggleWindowAlwaysOnTop", Kind::kWindowOp, 0, {}, config::WindowOpKind::kToggleTopmost},
    {"RestoreWindow", Kind::kWindowPreset, 0, "window.restore"},
    {"MaximizeWindow", Kind::kWindowPreset, 0, "window.maximize"},
    {"MoveWindowToNextScreen", Kind::kWindowPreset, 0, "window.next_monitor"},
    {"MoveWindowToPreviousScreen", Kind::kWindowPreset, 0, "window.prev_monitor"},
};

// Names are compared exactly, case included. The pointer stays valid because the table is a
// constant of the program.
const Method* find_method(std::string_view name) {
  for (const Method& m : kMethods) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// The modifier symbol of a virtual-key code, either side's key included.
char modifier_symbol(std::int64_t code) {
  // The generic codes and those of the left and right keys share a symbol, so pressing left Ctrl
  // (162) and releasing plain Ctrl (17) cancel out. Zero means the code is no modifier, and
  // callers refuse on it.
  switch (code) {
    case 16:
    case 160:
    case 161:
      return '+';
    case 17:
    case 162:
    case 163:
      return '^';
    case 18:
    case 164:
    case 165:
      return '%';
    case 91:
    case 92:
      return '#';
    default:
      return 0;
  }
}

// Button names as the step spells them, matched exactly, each with its key-sequence token.
constexpr std::string_view kMouseButtons[][2] = {
    {"Left", "{MOUSE_LEFT}"},   {"Right", "{MOUSE_RIGHT}"}, {"Middle", "{MOUSE_MIDDLE}"},
    {"XButton1", "{MOUSE_X1}"}, {"XButton2", "{MOUSE_X2}"},
};

// ---- Parameter values -------------------------------------------------------

// A JSON integer within the signed 64-bit range, or a text that is one after
// trimming White_Space (optional sign, digits only).
std::optional<std::int64_t> integer_of(const json::Value* value) {
  // Accepts null, so the result of a parameter lookup can be passed straight in.
  if (!value) return std::nullopt;
  if (value->is_string()) {
    return text::parse_decimal<std::int64_t>(text::trim_white_space(value->as_string()));
  }
  if (value->kind() != json::Kind::kNumber) return std::nullopt;
  const json::Number& n = value->as_number();
  if (n.type() == json::Number::Type::kI64) return n.as_i64();
  // A number stored as unsigned is taken only up to the signed maximum; a larger one would change
  // its value in the cast. Any other number type gives none.
  if (n.type() == json::Number::Type::kU64 &&
      n.as_u64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(n.as_u64());
  }
  return std::nullopt;
}

// A text, untrimmed.
const std::string* text_of(const json::Value* value) {
  // The pointer refers to the text inside the step's own value and lasts as long as that.
  return value && value->is_string() ? &value->as_string() : nullptr;
}

// A text that is not only White_Space; used untrimmed.
const std::string* usable_text_of(const json::Value* value) {
  const std::string* text = text_of(value);
  return text && !text::trim_white_space(*text).empty() ? text : nullptr;
}

// A missing value, or one that is not a boolean, equals neither true nor false, so callers can
// tell "set to false" from "absent".
bool is_bool(const json::Value* value, bool b) {
  return value && value->kind() == json::Kind::kBool && value->as_bool() == b;
}

bool has_action_window(const RawStep& step) {
  // One parameter that passes the action's window is enough.
  if (!step.method_parameters) return false;
  return std::ranges::any_of(*step.method_parameters, [](const RawParam& p) {
    return passes_action_window(p.name, p.value, p.built_in);
  });
}

// A preset of the catalog, with at most one text parameter. None when the
// catalog lacks the id, so the step is refused rather than made unrunnable.
std::optional<config::Action> preset(std::string_view id, std::string_view key = {},
                                     json::Value value = {}) {
  // The id is copied from the catalog's entry, and `value` is used only when a key is given.
  const presets::PresetEntry* entry = presets::find_preset(id);
  if (!entry) return std::nullopt;
  config::Preset out{std::string(entry->id), {}};
  if (!key.empty()) out.params.emplace(std::string(key), std::move(value));
  return out;
}

// ---- One step ---------------------------------------------------------------

Note note(std::string_view key, std::optional<std::string> arg = std::nullopt) {
  return Note{std::string(key), std::move(arg)};
}

// One converter serves a whole list, because the held modifiers carry over from step to step.
// Steps must therefore be converted in the order they would run.
class StepConverter {
 public:
  explicit StepConverter(HeldModifiers& held) : held_(held) {}

  // The piece of `step` (or none); a refusal note on failure.
  std::expected<std::optional<Piece>, Note> convert(const RawStep& step, const Method& m) {
    // The parameter lookup and the refusal both read this pointer, so it is set before anything
    // else.
    step_ = &step;
    switch (m.kind) {
      case Kind::kRun: {
        const std::string* command = usable_text_of(param("command"));
        if (!command) return refuse_method();
        // `start` takes a quoted first argument as the window title. The quoted argument before
        // the command fills that place; without it a command that begins with a quoted path would
        // lose that path to the title.
        return piece(config::Shell{"start \"\" " + *command});
      }
      case Kind::kRunProgram:
      case Kind::kRunOrActivate: {
        // The two kinds differ only in the parameter that names the program and in what happens
        // when it is already running.
        const bool activate = m.kind == Kind::kRunOrActivate;
        const std::string* exe = usable_text_of(param(activate ? "exeName" : "fileName"));
        if (!exe) return refuse_method();
        config::LaunchApp app;
        app.exe = *exe;
        if (const std::string* args = text_of(param("arguments")); args && !args->empty()) {
          app.args = *args;
        }
        const std::string* verb = text_of(param("verb"));
        // Only "runas", in any casing, asks for elevation; another verb leaves the flag off and is
        // otherwise ignored.
        app.elevate = verb && text::ascii_iequals(*verb, "runas");
        app.if_running = activate ? config::IfRunning::kActivate : config::IfRunning::kRunAgain;
        return piece(std::move(app));
      }
      case Kind::kOpenUrl: {
        const std::string* url = usable_text_of(param("url"));
        if (!url) return refuse_method();
        return piece(config::OpenUrl{*url});
      }
      case Kind::kSendKeys: {
        const std::string* keys = text_of(param("sendKeysString"));
        // The keys are parsed only to check them and are passed on unchanged. Modifiers held by
        // earlier steps refuse the step, where a single key would have them put in front.
        if (!keys || !held_.empty() || !keyseq::parse_key_sequence(*keys, false)) {
          return refuse_method();
        }
        return piece(KeyText{*keys});
      }
      case Kind::kSendVKey: {
        const json::Value* value = param("virtualKey");
        // A missing parameter counts as code 0, while one that is present but unreadable refuses
        // the step.
        auto code = value ? integer_of(value) : std::optional<std::int64_t>(0);
        if (!code) return refuse_method();
        return key_press(held_.text(), *code);
      }
      case Kind::kSendHotKey:
        return hot_key();
      case Kind::kModifierDown:
        // Gives no piece: the effect shows in the later steps, which put the symbol in front of
        // their keys.
        held_.press(m.symbol);
        return std::nullopt;
      case Kind::kModifierUp:
        held_.release(m.symbol);
        return std::nullopt;
      case Kind::kVKeyDown:
      case Kind::kVKeyUp: {
        auto code = integer_of(param("virtualKey"));
        // Only modifiers can be held across steps. Any other key, or a missing code, refuses the
        // step.
        const char symbol = code ? modifier_symbol(*code) : 0;
        if (!symbol) return refuse_method();
        if (m.kind == Kind::kVKeyDown) {
          held_.press(symbol);
        } else {
          held_.release(symbol);
        }
        return std::nullopt;
      }
      case Kind::kSendText: {
        const std::string* text = nullptr;
        // The first of these names that holds a text wins; a value of another type is passed over
        // and the next name tried.
        for (std::string_view name : {"characters", "str", "ch"}) {
          if ((text = text_of(param(name)))) break;
        }
        // An empty text is allowed, but text typed while a modifier is held is refused.
        if (!text || !held_.empty()) return refuse_method();
        return piece(LiteralText{*text, step.method});
      }
      case Kind::kMouseClick: {
        const std::string* button = text_of(param("button"));
        // The token stands for a whole click, so a step that says false for either half is
        // refused. When the two parameters are absent the click is taken as whole.
        if (!button || is_bool(param("down"), false) || is_bool(param("up"), false)) {
          return refuse_method();
        }
        for (const auto& [name, token] : kMouseButtons) {
          // With Ctrl held, "Left" gives "^{MOUSE_LEFT}".
          if (*button == name) return piece(KeyText{held_.text() + std::string(token)});
        }
        return refuse_method();
      }
      case Kind::kMouseWheel: {
        // The player turns the wheel by a 32-bit amount; a larger one would
        // give a key sequence that never runs.
        auto delta = integer_of(param("delta"));
        if (!delta || *delta < std::numeric_limits<std::int32_t>::min() ||
            *delta > std::numeric_limits<std::int32_t>::max()) {
          return refuse_method();
        }
        const bool horizontal = is_bool(param("horizontal"), true);
        // A delta of -120 with nothing held gives "{MOUSE_WHEEL -120}".
        return piece(KeyText{held_.text() + (horizontal ? "{MOUSE_HWHEEL " : "{MOUSE_WHEEL ") +
                             std::to_string(*delta) + "}"});
      }
      case Kind::kDelay: {
        // A missing or unreadable time counts as 0. The clamp comes before the narrowing cast,
        // which it keeps in range: -5 becomes 0 and 700000 becomes 600000.
        const std::int64_t ms = integer_of(param("milliseconds")).value_or(0);
        return piece(
            Pause{static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, kMaxDelayMs))});
      }
      case Kind::kPreset:
        return preset_piece(preset(m.preset));
      case Kind::kSetVolume: {
        auto level = integer_of(param("newVolumeLevel"));
        // An out-of-range level is refused, not clamped. The level is handed to the preset as
        // text.
        if (!level || *level < 0 || *level > 100) return refuse_method();
        return preset_piece(preset(m.preset, "level", std::to_string(*level)));
      }
      case Kind::kSetClipboardText: {
        const std::string* text = text_of(param("text"));
        if (!text) return refuse_method();
        // The text goes through the quoting helper because a quote or line break in it would
        // otherwise end the Lua literal early.
        return piece(config::Lua{"function tw_action()\n  tw.set_clipboard_text(" +
                                 quote_lua_string(*text) + ")\nend\n"});
      }
      case Kind::kSkip:
        // An accepted step that leaves nothing behind; the rest of the list still converts.
        return std::nullopt;
      case Kind::kCenterWindow: {
        const std::string* source = text_of(param("sourceObject"));
        const std::string* name = text_of(param("methodName"));
        const json::Value* params = param("objMethodParameters");
        // This method can call anything by name, so only one exact call is accepted: Center on the
        // action's window without parameters. A JSON null counts as no parameters.
        if (!source || *source != "_actionVar.Window" || !name || *name != "Center" ||
            (params && !params->is_null())) {
          return refuse_method();
        }
        return preset_piece(preset(m.preset));
      }
      case Kind::kWindowOp:
        // The operation acts on the action's window, so a step that names a different window must
        // not become one.
        if (!has_action_window(step)) return refuse_method();
        return piece(config::WindowOp{m.op, false});
      case Kind::kWindowPreset:
        if (!has_action_window(step)) return refuse_method();
        return preset_piece(preset(m.preset));
    }
    // Each case above returns, so this is reached only by a value outside the enumerators.
    return refuse_method();
  }

 private:
  using Outcome = std::expected<std::optional<Piece>, Note>;

  const json::Value* param(std::string_view name) const { return param_value(*step_, name); }

  static Outcome piece(Piece p) { return std::optional<Piece>(std::move(p)); }
  // A preset the catalog lacks becomes a refusal that names the step's method.
  Outcome preset_piece(std::optional<config::Action> action) const {
    if (!action) return refuse_method();
    return piece(std::move(*action));
  }
  Outcome refuse_method() const { return std::unexpected(note("sp.reason.method", step_->method)); }

  // `modifiers` then the key's name; "sp.reason.key" with the code when it has none.
  Outcome key_press(const std::string& modifiers, std::int64_t code) const {
    // A negative code is stopped here because the cast would turn it into a huge positive one.
    std::optional<std::string> name =
        code < 0 ? std::nullopt : key_name(static_cast<std::uint64_t>(code));
    if (!name) return std::unexpected(note("sp.reason.key", std::to_string(code)));
    return piece(KeyText{modifiers + *name});
  }

  Outcome hot_key() const {
    const json::Value* hotkey = param("hotkey");
    if (!hotkey || !hotkey->is_object()) return refuse_method();
    // A copy, so the hot key's own modifiers do not stay held for the next steps.
    HeldModifiers modifiers = held_;
    // The order of the rows sets the order of the symbols, after those already held. With Shift
    // held and both Control sides true the prefix is "+^", since a repeated press adds nothing.
    constexpr std::pair<char, std::string_view> kSides[][2] = {
        {{'^', "LControl"}, {'^', "RControl"}},
        {{'%', "LAlt"}, {'%', "RAlt"}},
        {{'+', "LShift"}, {'+', "RShift"}},
        {{'#', "LWin"}, {'#', "RWin"}},
    };
    for (const auto& sides : kSides) {
      for (const auto& [symbol, key] : sides) {
        if (is_bool(hotkey->find(key), true)) modifiers.press(symbol);
      }
    }
    const json::Value* key = hotkey->find("Key");
    // As for a plain key press, a missing key is code 0 and an unreadable one refuses.
    auto code = key ? integer_of(key) : std::optional<std::int64_t>(0);
    if (!code) return refuse_method();
    return key_press(modifiers.text(), *code);
  }

  // Refers to the caller's object, which must outlive the converter and is read again after the
  // last step.
  HeldModifiers& held_;
  const RawStep* step_ = nullptr;
};

// ---- Joining the pieces -----------------------------------------------------

Conversion refuse(std::string_view key, std::optional<std::string> arg = std::nullopt) {
  return NotConvertible{note(key, std::move(arg))};
}

config::Action key_sequence(std::string keys) {
  return config::KeySequence{std::move(keys), config::KeySequenceMode::kDownUp, false};
}

// Several pieces, none of them an action.
std::optional<config::Action> join(const std::vector<Piece>& pieces) {
  // The pieces must not include an action: the std::get calls below would throw on one.
  // convert_steps refuses such a list first.
  const bool typed = std::ranges::any_of(
      pieces, [](const Piece& p) { return std::holds_alternative<LiteralText>(p); });
  // Without typed text, keys and pauses fit into one key sequence and no script is needed.
  if (!typed) {
    std::vector<KeyPiece> keys;
    keys.reserve(pieces.size());
    for (const Piece& p : pieces) {
      if (const auto* k = std::get_if<KeyText>(&p)) {
        keys.emplace_back(*k);
      } else {
        keys.emplace_back(std::get<Pause>(p));
      }
    }
    return key_sequence(render_key_pieces(keys));
  }
  // Each piece becomes one line of the function, in step order; a pause of 50 becomes
  // "tw.sleep(50)".
  std::string code = "function tw_action()\n";
  for (const Piece& p : pieces) {
    if (const auto* k = std::get_if<KeyText>(&p)) {
      code += "  tw.keys(" + quote_lua_string(k->text) + ")\n";
    } else if (const auto* pause = std::get_if<Pause>(&p)) {
      code += "  tw.sleep(" + std::to_string(pause->ms) + ")\n";
    } else {
      const std::string& text = std::get<LiteralText>(p).text;
      // Text with a closing brace gives up the whole join. The same text as the only piece is
      // accepted, because it goes unescaped to the typing preset.
      if (text.find('}') != std::string::npos) return std::nullopt;
      code += "  tw.keys(" + quote_lua_string(escape_key_text(text)) + ", true)\n";
    }
  }
  code += "end\n";
  return config::Lua{std::move(code)};
}

}  // namespace

const json::Value* param_value(const RawStep& step, std::string_view name) {
  if (!step.method_parameters) return nullptr;
  // The first parameter whose name matches wins. The result is null only when there is none; a
  // parameter that holds a JSON null still gives a pointer.
  for (const RawParam& p : *step.method_parameters) {
    if (param_name_is(name, p.name)) return &p.value;
  }
  return nullptr;
}

Conversion convert_steps(std::span<const RawStep> steps) {
  std::vector<const RawStep*> active;
  for (const RawStep& s : steps) {
    if (s.active) active.push_back(&s);
  }
  // The stable sort keeps steps with equal sequence numbers in list order, which matters because a
  // modifier must be pressed before the key it applies to.
  std::ranges::stable_sort(active, {}, &RawStep::sequence);

  HeldModifiers held;
  StepConverter converter(held);
  std::vector<Piece> pieces;
  std::vector<Note> notes;
  for (const RawStep* step : active) {
    // This check and the next come before the table lookup, so the user reads the more telling
    // reason even when the method is unknown as well.
    if (step->assembly && !step->assembly->empty()) return refuse("sp.reason.plugin", step->method);
    if (step->method_parameters &&
        std::ranges::any_of(*step->method_parameters, [](const RawParam& p) {
          // Values exchanged between steps through the stack have no form in a piece, since each
          // step is converted from its own parameters.
          return p.from_stack || p.leave_on_stack ||
                 (p.object_method_params && !p.object_method_params->empty());
        })) {
      return refuse("sp.reason.stack", step->method);
    }
    const Method* method = find_method(step->method);
    if (!method) return refuse("sp.reason.method", step->method);
    auto outcome = converter.convert(*step, *method);
    if (!outcome) return NotConvertible{std::move(outcome.error())};
    // Success without a piece is normal, as for a modifier press or a skipped method.
    if (*outcome) pieces.push_back(std::move(**outcome));
    // Two steps with the same method add their note twice.
    if (!method->note.empty()) notes.push_back(note(method->note));
  }
  // Tested before the empty case, so a list that only presses Ctrl is refused and does not pass
  // for one that does nothing.
  if (!held.empty()) return refuse("sp.reason.held_key");

  if (pieces.empty()) return NoAction{};
  if (pieces.size() == 1) {
    Piece& only = pieces.front();
    if (auto* action = std::get_if<config::Action>(&only)) {
      return Converted{std::move(notes), std::move(*action)};
    }
    if (auto* key = std::get_if<KeyText>(&only)) {
      return Converted{std::move(notes), key_sequence(std::move(key->text))};
    }
    // A pause with nothing around it has no effect, so it counts as doing nothing.
    if (std::holds_alternative<Pause>(only)) return NoAction{};
    auto& literal = std::get<LiteralText>(only);
    // Only the text is moved out; the method name is still needed for the refusal.
    auto typed = preset("text.type", "text", std::move(literal.text));
    if (!typed) return refuse("sp.reason.method", std::string(literal.method));
    return Converted{std::move(notes), std::move(*typed)};
  }
  // A finished action cannot be part of a key sequence or of the script join writes, so a program
  // start followed by a key press is refused.
  if (std::ranges::any_of(
          pieces, [](const Piece& p) { return std::holds_alternative<config::Action>(p); })) {
    return refuse("sp.reason.mixed");
  }
  auto joined = join(pieces);
  if (!joined) return refuse("sp.reason.text_chars");
  return Converted{std::move(notes), std::move(*joined)};
}

}  // namespace tw::strokesplus
