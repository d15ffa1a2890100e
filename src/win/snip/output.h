// Where a finished capture goes: a PNG file (chosen in the save dialog, or
// in the default folder under a dated name) or the clipboard (as a bitmap
// and as PNG), each outcome shown as a notice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "core/os/files/file_system.h"
#include "platform/types/types.h"
#include "win/snip/draw.h"

namespace tw::win {

// The image as a PNG of 8-bit R, G, B, A; the encoder's message on failure.
[[nodiscard]] Result<std::vector<std::uint8_t>> encode_png(const CaptureImage& image);
// The image as a CF_DIB block: a 40-byte header (32 bits, bottom-up) and the
// rows from the last to the first.
std::vector<std::byte> dib_block(const CaptureImage& image);

// "Tracewhirl_2024-03-05_09-07-02.png" for that local time.
std::string capture_file_name(const LocalDateTime& when);
// The configured folder with its %NAME% references expanded, else the
// Pictures folder's "Tracewhirl"; none without either.
std::optional<std::string> default_capture_folder(const std::optional<std::string>& configured);

// Shows the save dialog on `folder` (created first when it can be) with
// `file_name` proposed; the chosen path, or none.
std::optional<std::string> ask_save_path(platform::Window owner, std::string_view folder,
                                         std::string_view file_name);

// Saves the image to `path`, replacing a file there (written beside it and
// renamed over, so a failure leaves the old file whole), or copies it with
// no path. Notices say how it went; a failure is logged as well.
void deliver_capture(files::FileSystem& fs, const CaptureImage& image,
                     const std::optional<std::string>& path);

}  // namespace tw::win
