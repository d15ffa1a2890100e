// The clipboard's "HTML Format" and file-list (CF_HDROP) entries: their
// blocks built from and read back into text. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard/clipboard.h"

namespace tw::win {

inline constexpr std::string_view kHtmlFormatName = "HTML Format";

// The "HTML Format" block for `fragment`: the fixed 105-byte header with
// ten-digit offsets, the fragment between the two markers, one zero byte.
std::vector<std::byte> html_format_block(std::string_view fragment);
// The fragment a block's StartFragment and EndFragment offsets give; none
// when either is missing or unreadable, they do not fit the block, or the
// fragment is not UTF-8.
std::optional<std::string> html_fragment(std::span<const std::byte> block);

// A DROPFILES record (pFiles 20, wide names) with each name and its zero
// unit, then one more zero unit.
std::vector<std::byte> file_list_block(std::span<const std::string> names);
// The names of a DROPFILES block; none when it is shorter than the record,
// its names are not wide, or pFiles lies past the end.
std::optional<std::vector<std::string>> file_list_names(std::span<const std::byte> block);

}  // namespace tw::win
