/*
 * Runs Lua snippets against the Windows host on a simulated desktop and compares the log text they
 * leave, then checks the clipboard block encoders and decoders directly. Script tests pass through
 * run(), which wraps the snippet in tw_action and hands back the captured log. Each of them
 * creates its Desktop before calling run(), because the clipboard, keys and shell windows that the
 * script touches belong to that desktop. The ClipboardFormats tests need no desktop and work on
 * byte vectors alone.
 */
#include "win/lua_host/compat_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clipboard/clipboard.h"
#include "platform/sim/desktop.h"
#include "support/log_capture.h"
#include "win/clipboard/formats.h"
#include "win/lua_host/lua_host.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Optional;

// The script's own result is dropped, so a Lua error or a bad argument reaches a test only as
// logged text or through pcall inside the snippet.
std::string run(const std::string& body) {
  tw::testing::LogCapture cap;
  (void)lua::run_lua_script("function tw_action()\n" + body + "\nend", {}, make_lua_host());
  return cap.take();
}

std::vector<std::byte> bytes(std::string_view text) {
  const auto* data = reinterpret_cast<const std::byte*>(text.data());
  // The braces pick the iterator-pair constructor, since a pointer cannot become a std::byte. The
  // bytes are copied, so the view may point into a temporary string.
  return {data, data + text.size()};
}

TEST(CompatApi, AliasesAreTheSameValuesAndWgIsTw) {
  p::sim::Desktop desk;
  // rawequal ignores metamethods, so an alias that merely forwarded to the original would fail.
  // Writing WG.x and reading tw.x shows that both names refer to one table.
  EXPECT_EQ(run(R"(
tw.log(rawequal(tw.Log, tw.log), rawequal(WG.Log, tw.log), rawequal(tw.KeysUp, tw.keys_up))
WG.x = 1
tw.log(tw.x, rawequal(WG, tw)))"),
            "[tracewhirl] Lua: true true true\n[tracewhirl] Lua: 1 true\n");
}

TEST(CompatApi, WrappersGiveMinusOneWhereTheWrappedGiveNil) {
  p::sim::Desktop desk;  // no monitor answers brightness
  // A nil first argument is accepted and ends in -1, but leaving out the second raises an error,
  // which pcall turns into false and a message. GetBrightness is also checked to be no bare
  // global.
  const std::string out = run(R"(
tw.log(tw.get_brightness(), GetBrightness == nil, tw.GetBrightness(), tw.SetBrightness(nil, 10))
local ok, e = pcall(tw.SetBrightness, nil)
tw.log(ok, e))");
  EXPECT_THAT(out, HasSubstr("Lua: nil true -1 -1\n"));
  EXPECT_THAT(out, HasSubstr("Lua: false"));
  EXPECT_THAT(out, HasSubstr("bad argument #2"));
}

TEST(CompatApi, StubsOnlyLog) {
  p::sim::Desktop desk;
  // Lua evaluates the arguments before the outer tw.log runs, so both stub lines come ahead of "0
  // 0". select('#') counts results: 0 means the stub returned nothing, where a returned nil would
  // count as 1.
  EXPECT_EQ(run(R"(
tw.log(select('#', User32.MessageBox('a', 1)), select('#', tw.GetTriggerState()))
User32.GetForegroundWindow())"),
            "[tracewhirl] Lua: User32.MessageBox 互操作暂未实现\n"
            "[tracewhirl] Lua: 旧格式 API GetTriggerState 尚未实现\n"
            "[tracewhirl] Lua: 0 0\n"
            "[tracewhirl] Lua: User32.GetForegroundWindow 互操作暂未实现\n");
}

TEST(CompatApi, LuanetEnumGivesTheNameAndImportTakesOne) {
  p::sim::Desktop desk;
  // The first argument of enum may be nil or a table; the result comes from the second, and 5
  // prints as 5. A missing name fails at argument 2 for enum and at argument 1 for import.
  const std::string out = run(R"(
tw.log('%s %s %s', luanet.enum(nil, 'Control'), luanet.enum({}, 5), import('System.Windows.Forms'))
tw.log(pcall(luanet.enum, nil))
tw.log(pcall(import)))");
  EXPECT_THAT(out, HasSubstr("Lua: Control 5 None\n"));
  EXPECT_THAT(out, HasSubstr("bad argument #2"));
  EXPECT_THAT(out, HasSubstr("bad argument #1"));
}

TEST(CompatApi, UnsupportedFormatsLogOnceForBothDirections) {
  p::sim::Desktop desk;
  // The once-only notice is remembered outside the desktop, so without this reset an earlier test
  // in the same process could already have used it up.
  reset_unsupported_format_notice_for_testing();
  p::set_clipboard_text("keep");
  // Reading Bitmap logs the notice; writing rtf afterwards returns false in silence. The number
  // given for 'text' is refused as well, with no line of its own.
  EXPECT_EQ(run(R"(
tw.log(tw.GetClipboardData('Bitmap'), tw.SetClipboardData('rtf', 'x'), tw.SetClipboardData('text', 5)))"),
            "[tracewhirl] Lua: 剪贴板格式 Bitmap 不支持（可用 text/html/files）\n"
            "[tracewhirl] Lua: nil false false\n");
  // A refused write must leave the clipboard as it was, not empty it first.
  EXPECT_EQ(p::clipboard_text(), "keep");
}

TEST(CompatApi, TextAndHtmlGoOnTheClipboardAndComeBack) {
  p::sim::Desktop desk;
  // Format names match in any of the letter cases tried here. Lua turns \xff into one byte that is
  // not valid UTF-8, and it comes back as U+FFFD, the bytes EF BF BD. Writing html replaces the
  // earlier text, so the last read of 'text' gives nil.
  EXPECT_EQ(run(R"(
tw.log(tw.SetClipboardData('Text', 'plain\xff'), tw.GetClipboardData('TEXT'))
tw.log(tw.SetClipboardData('html', '<b>é</b>'), tw.GetClipboardData('HTML'), tw.GetClipboardData('text')))"),
            "[tracewhirl] Lua: true plain\xEF\xBF\xBD\n[tracewhirl] Lua: true <b>é</b> nil\n");
  const auto entries = desk.clipboard_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].format,
            static_cast<std::uint32_t>(*p::register_clipboard_format("HTML Format")));
  // The stored bytes are the whole block with its header and offsets, while the script got only
  // the fragment back.
  EXPECT_EQ(entries[0].bytes, html_format_block("<b>é</b>"));
}

TEST(CompatApi, FileListsGoOnTheClipboardAndComeBack) {
  p::sim::Desktop desk;
  // The list ends at its first nil, so 'ignored' is not written and two names come back. An
  // element of the wrong type raises an error that names its position, but a value of the wrong
  // type for the whole format just returns false.
  EXPECT_EQ(run(R"(
tw.log(tw.SetClipboardData('files', {}), #tw.GetClipboardData('files'))
tw.log(tw.SetClipboardData('files', {'C:\\a', 'D:\\目录\\b', nil, 'ignored'}))
local names = tw.GetClipboardData('Files')
tw.log(#names, names[1], names[2])
tw.log(pcall(tw.SetClipboardData, 'files', {'a', {}}))
tw.log(tw.SetClipboardData('files', 'a'), tw.SetClipboardData('html', {})))"),
            "[tracewhirl] Lua: true 0\n[tracewhirl] Lua: true\n"
            "[tracewhirl] Lua: 2 C:\\a D:\\目录\\b\n"
            "[tracewhirl] Lua: false bad argument #2 (element 2: text expected, "
            "got table)\n"
            "[tracewhirl] Lua: false false\n");
  // The failed writes at the end of the script must not disturb the two-name list, so one file
  // list entry is still there.
  const auto entries = desk.clipboard_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].format, static_cast<std::uint32_t>(p::ClipboardFormat::kFileList));
}

TEST(CompatApi, ToggleKeysFlipsEachKeyOfTheChords) {
  p::sim::Desktop desk;
  // Lists the key events since the last call as (key code, pressed) and clears the desktop's logs,
  // so each check sees only its own events. Other kinds of injected input are left out of the
  // list.
  const auto sent = [&desk] {
    std::vector<std::pair<std::uint16_t, bool>> out;
    for (const auto& r : desk.logs().injected) {
      if (const auto* k = std::get_if<p::KeyInput>(&r.input)) {
        out.emplace_back(k->vk, (k->flags & p::kKeyEventKeyUp) == 0);
      }
    }
    desk.clear_logs();
    return out;
  };
  EXPECT_EQ(run("tw.ToggleKeys('^a')"), "");
  EXPECT_THAT(sent(), ElementsAre(std::pair<std::uint16_t, bool>{0x11, true},
                                  std::pair<std::uint16_t, bool>{0x41, true}));
  desk.set_key(0xA2, true);  // left Ctrl holds Ctrl
  desk.set_key(0x41, true);
  (void)run("tw.ToggleKeys('^a{SLEEP 5}{MOUSE_LEFT}')");
  // Both keys now read as held, so each is released. The held key is left Ctrl, 0xA2, yet the
  // event carries the plain Ctrl code 0x11. The sleep step adds no key event.
  EXPECT_THAT(sent(), ElementsAre(std::pair<std::uint16_t, bool>{0x11, false},
                                  std::pair<std::uint16_t, bool>{0x41, false}));
  EXPECT_THAT(run("tw.ToggleKeys('{')"), HasSubstr("按键序列错误: KeySeqError { pos: 1"));
  EXPECT_TRUE(sent().empty());
}

TEST(CompatApi, ExplorerPathOfTheVisibleTab) {
  p::sim::Desktop desk;
  // Window 0x500 has two tabs with the hidden one listed first, so taking the first entry would
  // give the wrong path. 0x600 has a visible tab without a path and 0x700 has no entry; both give
  // nil.
  desk.set_shell_folder_windows({{p::Window{0x500}, p::Window{0x501}, false, "C:\\hidden tab"},
                                 {p::Window{0x500}, p::Window{0x502}, true, "C:\\"},
                                 {p::Window{0x600}, p::Window{0x601}, true, std::nullopt}});
  EXPECT_EQ(run("tw.log('%s %s %s', tw.GetExplorerPath(0x500), tw.GetExplorerPath(0x600), "
                "tw.GetExplorerPath(0x700))"),
            "[tracewhirl] Lua: C:\\ nil nil\n");
}

TEST(ClipboardFormats, HtmlBlockLayout) {
  const std::string fragment = "<i>x</i>";
  const auto block = html_format_block(fragment);
  const std::string text(reinterpret_cast<const char*>(block.data()), block.size());
  // The offsets are padded to ten digits, which keeps the header at 105 bytes whatever they hold.
  // The fragment starts 34 bytes later at 139, ends 8 bytes on at 147, and another 34 bytes of
  // closing text reach 181.
  EXPECT_EQ(text.substr(0, 105),
            "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000181\r\n"
            "StartFragment:0000000139\r\nEndFragment:0000000147\r\n");
  EXPECT_EQ(text.substr(105),
            "<html><body>\r\n<!--StartFragment--><i>x</i><!--EndFragment-->\r\n"
            "</body></html>" +
                std::string(1, '\0'));
  // The closing zero byte lies past EndHTML: 173 + 8 + 1 = 182 bytes for an html end of 181.
  EXPECT_EQ(text.size(), 173 + fragment.size() + 1);
  EXPECT_THAT(html_fragment(block), Optional(fragment));
}

TEST(ClipboardFormats, HtmlFragmentRefusesBadHeaders) {
  // Follows each header so that small offsets stay inside the block. In the last case the header
  // lines take 33 bytes, so the range 0 to 40 covers the invalid bytes at 33 and 34.
  const std::string body = "0123456789";
  const char* cases[] = {
      "EndFragment:5\r\n",                                 // no start
      "StartFragment:1\r\nEndFragment:5",                  // no line end after the end key
      "StartFragment:6\r\nEndFragment:5\r\n",              // start above end
      "StartFragment:1\r\nEndFragment:999\r\n",            // past the block
      "StartFragment:x\r\nEndFragment:5\r\n",              // not a number
      "StartFragment:0\r\nEndFragment:40\r\n\xff\xfe...",  // fragment not UTF-8
  };
  for (const char* header : cases) {
    SCOPED_TRACE(header);
    EXPECT_EQ(html_fragment(bytes(std::string(header) + body)), std::nullopt);
  }
  // Spaces, a plus sign and a bare newline are accepted around the number. Offsets count from the
  // first byte of the block, so 2 to 4 picks "ar" out of "StartFragment" itself.
  EXPECT_THAT(html_fragment(bytes("StartFragment: +2 \nEndFragment:4\r\nab")),
              Optional(std::string("ar")));
}

TEST(ClipboardFormats, FileListLayoutAndBadRecords) {
  // An empty list is the 20-byte header plus one two-byte zero. Each one-letter name adds 4 bytes,
  // its letter and its zero, which makes 30 for two names.
  EXPECT_EQ(file_list_block({}).size(), 22u);
  const std::vector<std::string> names{"a", "b"};
  const auto block = file_list_block(names);
  EXPECT_EQ(block.size(), 20u + 4 + 4 + 2);
  EXPECT_THAT(file_list_names(block), Optional(names));

  std::vector<std::byte> narrow = block;
  narrow[16] = std::byte{0};  // fWide 0
  std::vector<std::byte> far = block;
  far[0] = std::byte{200};  // pFiles past the end
  std::vector<std::byte> odd = block;
  odd.resize(20 + 2 + 2 + 1);  // "a", zero, "b" cut to one byte
  std::vector<std::byte> unterminated = block;
  unterminated.resize(20 + 4 + 2);  // "a", zero, "b" without its zero
  EXPECT_EQ(file_list_names(std::span(block).first(19)), std::nullopt);
  EXPECT_EQ(file_list_names(narrow), std::nullopt);
  EXPECT_EQ(file_list_names(far), std::nullopt);
  // Half a UTF-16 unit is dropped, so "b" vanishes and "a" survives; below, a complete "b" is kept
  // because the end of the block closes a name as well as a zero does.
  EXPECT_THAT(file_list_names(odd), Optional(ElementsAre("a")));
  EXPECT_THAT(file_list_names(unterminated), Optional(ElementsAre("a", "b")));
}

}  // namespace
}  // namespace tw::win
