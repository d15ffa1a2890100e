// tw-labs-layouts: writes the built-in keyboard layouts document
// (src/labs/builtin/layouts.json) from the row recipe of each board size:
// one line of JSON and a line feed.
//
//   tw-labs-layouts <out.json>
//
// Positions are kept in hundredths of a key unit, so every printed number
// is exact.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One key as a rectangle with its top left corner at (x, y). With `iso` set, w and h are the box
// around the L-shaped Enter, not its outline.
struct Cap {
  std::string code;
  int x, y, w, h;  // hundredths of a key unit
  bool iso = false;
};

// Hundredths as the shortest decimal: 1765 → "17.65", 1500 → "15", 125 → "1.25".
std::string number(int hundredths) {
  // The sign is written apart because integer division would lose it: -50 / 100 is 0, yet the
  // result must be "-0.5".
  std::string out = hundredths < 0 ? "-" : "";
  const int v = hundredths < 0 ? -hundredths : hundredths;
  out += std::to_string(v / 100);
  const int frac = v % 100;
  if (frac != 0) {
    out += '.';
    // The tens digit is written even when it is zero, so 105 gives "1.05"; a zero in the last
    // place is dropped, so 150 gives "1.5".
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
  }
  return out;
}

// Escapes only the quote and the backslash. UTF-8 legends pass through byte for byte, and control
// characters must not occur in `text`.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A line of caps that follow each other without a gap.
class Board {
 public:
  // Starts a line at (x, y).
  Board& at(int x, int y) {
    x_ = x;
    y_ = y;
    return *this;
  }
  Board& key(std::string code, int w = 100, int h = 100) {
    caps_.push_back({std::move(code), x_, y_, w, h});
    // Only x moves on. A cap two rows high leaves the line where it was, so the row below needs
    // its own at().
    x_ += w;
    return *this;
  }
  Board& keys(std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes) key(std::string(c));
    return *this;
  }
  std::vector<Cap>& caps() { return caps_; }

 private:
  std::vector<Cap> caps_;
  int x_ = 0;
  int y_ = 0;
};

// What sets one board size apart. `rows` holds the y of the five main rows from the top down, and
// `shift_right` is a width; both are in hundredths, while `bounds` is printed as plain integers.
struct Size {
  std::string name;
  int units_x, units_y;  // hundredths
  int bounds[4];
  int rows[5];
  std::string first_cap;
  int shift_right;
  bool full_right_group;
};

// Places the five rows every size shares. The upper three each come to 1500, for instance Tab 150
// + 12 × 100 + Backslash 150. The lower two depend on the size: ShiftRight at 275 fills the row to
// 1500, while 175 stops at 1400 and leaves room for ArrowUp.
void main_block(Board& b, const Size& s) {
  const int* r = s.rows;
  b.at(0, r[0])
      .key(s.first_cap)
      .keys({"Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8",
             "Digit9", "Digit0", "Minus", "Equal"});
  b.key("Backspace", 200);
  b.at(0, r[1])
      .key("Tab", 150)
      .keys({"KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP",
             "BracketLeft", "BracketRight"});
  b.key("Backslash", 150);
  b.at(0, r[2])
      .key("CapsLock", 175)
      .keys({"KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL", "Semicolon",
             "Quote"});
  b.key("Enter", 225);
  b.at(0, r[3])
      .key("ShiftLeft", 225)
      .keys({"KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM", "Comma", "Period", "Slash"});
  b.key("ShiftRight", s.shift_right);
  b.at(0, r[4]).key("ControlLeft", 125).key("MetaLeft", 125).key("AltLeft", 125).key("Space", 625);
  // The first four caps end at 1000. Four caps of 125 fill the row to 1500; three of 100 stop at
  // 1300, where the arrow keys of the compact sizes begin.
  if (s.full_right_group) {
    b.key("AltRight", 125).key("MetaRight", 125).key("ContextMenu", 125).key("ControlRight", 125);
  } else {
    b.keys({"AltRight", "Fn", "ControlRight"});
  }
}

// Places the pad with its left edge at `p`, four units wide. Its y values are fixed, so it fits
// only sizes whose main rows start at 127.
void number_pad(Board& b, int p) {
  b.at(p, 127).keys({"NumLock", "NumpadDivide", "NumpadMultiply", "NumpadSubtract"});
  b.at(p, 227).keys({"Numpad7", "Numpad8", "Numpad9"});
  b.at(p, 327).keys({"Numpad4", "Numpad5", "Numpad6"});
  b.at(p, 427).keys({"Numpad1", "Numpad2", "Numpad3"});
  // The two tall caps share the fourth column: NumpadAdd covers 227 to 427 and NumpadEnter 427 to
  // 627.
  b.at(p + 300, 227).key("NumpadAdd", 100, 200);
  b.at(p + 300, 427).key("NumpadEnter", 100, 200);
  b.at(p, 527).key("Numpad0", 200).key("NumpadDecimal");
}

void right_column(Board& b, std::initializer_list<std::string_view> codes, int x, int y0) {
  int y = y0;
  for (std::string_view c : codes) {
    b.at(x, y).key(std::string(c));
    y += 100;
  }
}

// Builds the caps in the order in which they appear in the document. A new size needs a branch
// here: an unmatched name yields an empty list, and iso_caps relies on finding Backslash, Enter,
// Quote and ShiftLeft.
std::vector<Cap> ansi_caps(const Size& s) {
  Board b;
  const std::string& n = s.name;
  if (n == "60") {
    main_block(b, s);
  } else if (n == "65") {
    main_block(b, s);
    right_column(b, {"Delete", "PageUp", "PageDown", "End"}, 1500, 0);
    // ArrowUp takes the place right after the short ShiftRight, and the column at 1500 stops one
    // row above ArrowRight.
    b.at(1400, 300).key("ArrowUp");
    b.at(1300, 400).keys({"ArrowLeft", "ArrowDown", "ArrowRight"});
  } else if (n == "75") {
    // Sixteen caps fill the full 1600. The main rows start at 127, which leaves a gap of 27 below
    // this row.
    b.at(0, 0).keys({"Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                     "F12", "PrintScreen", "Insert", "Delete"});
    main_block(b, s);
    right_column(b, {"Home", "PageUp", "PageDown", "End"}, 1500, 127);
    b.at(1400, 427).key("ArrowUp");
    b.at(1300, 527).keys({"ArrowLeft", "ArrowDown", "ArrowRight"});
  } else if (n == "tkl" || n == "100") {
    b.at(0, 0).key("Escape");
    // The groups of four start at 200, 650 and 1100, with gaps of 50 between them, so F12 ends at
    // 1500, flush with the main block.
    b.at(200, 0).keys({"F1", "F2", "F3", "F4"});
    b.at(650, 0).keys({"F5", "F6", "F7", "F8"});
    b.at(1100, 0).keys({"F9", "F10", "F11", "F12"});
    b.at(1565, 0).keys({"PrintScreen", "ScrollLock", "Pause"});
    main_block(b, s);
    b.at(1565, 127).keys({"Insert", "Home", "PageUp"});
    b.at(1565, 227).keys({"Delete", "End", "PageDown"});
    b.at(1665, 427).key("ArrowUp");
    b.at(1565, 527).keys({"ArrowLeft", "ArrowDown", "ArrowRight"});
    if (n == "100") number_pad(b, 1900);
  } else if (n == "98") {
    b.at(0, 0).keys(
        {"Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"});
    b.at(1500, 0).key("Delete");
    main_block(b, s);
    right_column(b, {"Home", "PageUp", "PageDown"}, 1500, 127);
    b.at(1400, 427).key("ArrowUp");
    b.at(1300, 527).keys({"ArrowLeft", "ArrowDown", "ArrowRight"});
    number_pad(b, 1650);
  }
  return b.caps();
}

// The ISO form: Backslash 1 wide in row 2 after Quote, the L-shaped Enter
// after it, a short left Shift and IntlBackslash beside it.
std::vector<Cap> iso_caps(std::vector<Cap> caps, const Size& s) {
  // Searches afresh on each call, because erasing from or inserting into the vector invalidates
  // earlier iterators.
  const auto find = [&caps](std::string_view code) {
    return std::ranges::find(caps, code, &Cap::code);
  };
  Cap backslash = *find("Backslash");
  caps.erase(find("Backslash"));
  Cap enter = *find("Enter");
  caps.erase(find("Enter"));
  // Row 2 up to Quote is 175 + 11 × 100 = 1275 wide, which is where Backslash goes.
  backslash = {"Backslash", 1275, s.rows[2], 100, 100};
  // Row 1 without Backslash ends at 150 + 12 × 100 = 1350. The box overlaps Backslash by 25, but
  // the lower part of the L is set in by 0.25 and so starts at 1375, where Backslash ends.
  enter = {"Enter", 1350, s.rows[1], 150, 200, true};
  const auto quote = find("Quote");
  // The inner insert returns the new Backslash, and Enter goes one place after it, giving Quote,
  // Backslash, Enter.
  caps.insert(caps.insert(std::next(quote), backslash) + 1, enter);
  const auto shift = find("ShiftLeft");
  // 125 plus the 100 of IntlBackslash equals the former 225, so KeyZ and the rest of the row stay
  // put. The width is set before the insert, which invalidates `shift`.
  shift->w = 125;
  caps.insert(std::next(shift), Cap{"IntlBackslash", 125, s.rows[3], 100, 100});
  return caps;
}

// Each key is a bare array whose order must match the "keyFields" list that main writes.
std::string layout_json(const std::vector<Cap>& caps, const Size& s) {
  std::string out = "{\"keyCount\":" + std::to_string(caps.size());
  out += ",\"units\":[" + number(s.units_x) + "," + number(s.units_y) + "]";
  out += ",\"bounds\":[";
  for (int i = 0; i < 4; ++i) out += (i ? "," : "") + std::to_string(s.bounds[i]);
  out += "],\"keys\":[";
  for (std::size_t i = 0; i < caps.size(); ++i) {
    const Cap& c = caps[i];
    out += i ? ",[" : "[";
    out += quoted(c.code) + "," + number(c.x) + "," + number(c.y) + "," + number(c.w) + "," +
           number(c.h) + "," + (c.iso ? "\"iso\"" : "\"rect\"") + "]";
  }
  return out + "]}";
}

// Codes of every cap in the document, with the legends shared by the sets.
std::map<std::string, std::string> common_legends() {
  std::map<std::string, std::string> m = {
      {"AltLeft", "Alt"},      {"ArrowDown", "↓"},
      {"ArrowLeft", "←"},      {"ArrowRight", "→"},
      {"ArrowUp", "↑"},        {"Backspace", "⌫"},
      {"CapsLock", "Caps"},    {"ContextMenu", "☰"},
      {"ControlLeft", "Ctrl"}, {"ControlRight", "Ctrl"},
      {"Delete", "Del"},       {"End", "End"},
      {"Enter", "↵"},          {"NumpadEnter", "↵"},
      {"Escape", "Esc"},       {"Fn", "Fn"},
      {"Home", "Home"},        {"Insert", "Ins"},
      {"IntlBackslash", "<"},  {"MetaLeft", "Win"},
      {"MetaRight", "Win"},    {"NumLock", "Num"},
      {"NumpadAdd", "+"},      {"NumpadDivide", "/"},
      {"NumpadMultiply", "×"}, {"NumpadSubtract", "−"},
      {"PageDown", "Pg↓"},     {"PageUp", "Pg↑"},
      {"Pause", "Pau"},        {"PrintScreen", "Prt"},
      {"ScrollLock", "Scr"},   {"ShiftLeft", "Shift"},
      {"ShiftRight", "Shift"}, {"Space", ""},
      {"Tab", "Tab"},
  };
  for (char c = 'A'; c <= 'Z'; ++c) m[std::string("Key") + c] = std::string(1, c);
  for (char c = '0'; c <= '9'; ++c) {
    m[std::string("Digit") + c] = std::string(1, c);
    m[std::string("Numpad") + c] = std::string(1, c);
  }
  for (int f = 1; f <= 12; ++f) m["F" + std::to_string(f)] = "F" + std::to_string(f);
  return m;
}

// One code with its legend in each of the three sets.
struct SetLegend {
  std::string_view code, us, de, fr;
};
constexpr SetLegend kSetLegends[] = {
    {"AltRight", "Alt", "AltGr", "AltGr"},
    {"Backquote", "`", "^", "²"},
    {"Backslash", "\\", "#", "*"},
    {"BracketLeft", "[", "Ü", "^"},
    {"BracketRight", "]", "+", "$"},
    {"Comma", ",", ",", ";"},
    {"Digit0", "0", "0", "à"},
    {"Digit1", "1", "1", "&"},
    {"Digit2", "2", "2", "é"},
    {"Digit3", "3", "3", "\""},
    {"Digit4", "4", "4", "'"},
    {"Digit5", "5", "5", "("},
    {"Digit6", "6", "6", "-"},
    {"Digit7", "7", "7", "è"},
    {"Digit8", "8", "8", "_"},
    {"Digit9", "9", "9", "ç"},
    {"Equal", "=", "´", "="},
    {"KeyA", "A", "A", "Q"},
    {"KeyM", "M", "M", ","},
    {"KeyQ", "Q", "Q", "A"},
    {"KeyW", "W", "W", "Z"},
    {"KeyY", "Y", "Z", "Y"},
    {"KeyZ", "Z", "Y", "W"},
    {"Minus", "-", "ß", ")"},
    {"NumpadDecimal", ".", ",", "."},
    {"Period", ".", ".", ":"},
    {"Quote", "'", "Ä", "ù"},
    {"Semicolon", ";", "Ö", "M"},
    {"Slash", "/", "-", "!"},
};

std::string keycaps_json() {
  std::string out = "{";
  const char* sets[] = {"us", "de", "fr"};
  for (int s = 0; s < 3; ++s) {
    std::map<std::string, std::string> legends = common_legends();
    for (const SetLegend& l : kSetLegends) {
      // Assignment replaces a common legend where there is one, such as "Y" by "Z" for KeyY in the
      // German set, and adds codes such as Minus that have none.
      legends[std::string(l.code)] = std::string(s == 0 ? l.us : s == 1 ? l.de : l.fr);
    }
    // 93 common codes and 13 found only in kSetLegends make 106. A mistyped code would add an
    // entry and stop the run here, before main opens the output file.
    if (legends.size() != 106) {
      std::cerr << "tw-labs-layouts: " << legends.size() << " codes, not 106\n";
      std::exit(1);
    }
    out += (s ? ",\"" : "\"") + std::string(sets[s]) + "\":{";
    bool first = true;
    // The map iterates in code order, so the output does not depend on the order of the tables.
    for (const auto& [code, legend] : legends) {
      out += (first ? "" : ",") + quoted(code) + ":" + quoted(legend);
      first = false;
    }
    out += "}";
  }
  return out + "}";
}

// The sizes in document order. Sizes with a function row start their main rows at 127 and have
// Escape up there, so their first cap is Backquote. In each entry the first and third bounds add
// up to 878, as in 268 + 610, matching "right" in main's "board" anchor.
const Size kSizes[] = {
    {"60", 1500, 500, {333, 318, 545, 107}, {0, 100, 200, 300, 400}, "Escape", 275, true},
    {"65", 1600, 500, {309, 318, 569, 107}, {0, 100, 200, 300, 400}, "Escape", 175, false},
    {"75", 1600, 627, {309, 318, 569, 107}, {127, 227, 327, 427, 527}, "Backquote", 175, false},
    {"tkl", 1865, 627, {268, 318, 610, 107}, {127, 227, 327, 427, 527}, "Backquote", 275, true},
    {"98", 2050, 627, {268, 318, 610, 107}, {127, 227, 327, 427, 527}, "Backquote", 175, false},
    {"100", 2300, 627, {268, 318, 610, 107}, {127, 227, 327, 427, 527}, "Backquote", 275, true},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tw-labs-layouts <out.json>\n";
    return 2;
  }
  // The fixed head of the document. "isoEnterShapeU" is measured in key units from the corner of
  // the Enter cap, and its extent of 1.5 by 2 must agree with the cap iso_caps places.
  std::string doc =
      "{\"version\":1,\"canvas\":[920,454],"
      "\"keyFields\":[\"code\",\"x\",\"y\",\"width\",\"height\",\"shape\"],"
      "\"isoEnterShapeU\":[[0,0],[1.5,0],[1.5,2],[0.25,2],[0.25,1],[0,1]],"
      "\"anchors\":{\"pet\":{\"shoulders\":[[288,279],[453,279]],\"restPaws\":[[144,300],[528,291]]"
      ","
      "\"keyContactOffset\":[0,-25],\"handSplitX\":385},\"pad\":{\"mouseDock\":[139,356]},"
      "\"mouse\":{\"origin\":[139,356],\"rotationDeg\":11,\"clickTarget\":[126,329]},"
      "\"board\":{\"right\":878,\"top\":318,\"height\":107}},\"layouts\":{";
  bool first = true;
  for (const Size& s : kSizes) {
    const std::vector<Cap> ansi = ansi_caps(s);
    doc += (first ? "\"" : ",\"") + s.name + "-ansi\":" + layout_json(ansi, s);
    // iso_caps takes its list by value, so it edits a copy of `ansi`.
    doc += ",\"" + s.name + "-iso\":" + layout_json(iso_caps(ansi, s), s);
    first = false;
  }
  doc += "},\"keycaps\":" + keycaps_json() + "}\n";
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << doc;
  // Closing before the check lets a failure to write the last buffered bytes show in the stream's
  // state.
  out.close();
  if (!out) {
    std::cerr << "tw-labs-layouts: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
