// Text recognition through the WeChat OCR plug-in that WeChat 4 installs for
// the user: finding it, loading WeChat's message library, one plug-in
// environment for the process (closed after three idle minutes), a PNG file
// per request and the lines of its answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/error/error.h"
#include "core/shell/ocr/text.h"
#include "win/snip/draw.h"

namespace tw::win {

// Where the plug-in and WeChat are (Windows paths).
struct WechatLocation {
  std::string library_folder;  // the WeChat version folder holding mmmojo_64.dll
  std::string weixin_exe;      // WeChat's Weixin.exe
  std::string plugin_folder;   // the plug-in version's "extracted" folder holding wxocr.dll
  friend bool operator==(const WechatLocation&, const WechatLocation&) = default;
};

// The newest plug-in and WeChat version folders; none unless all three are
// found.
std::optional<WechatLocation> locate_wechat_ocr();

// Whether a WeChat request can be tried: the plug-in is found and this
// process is not elevated (its folders are any same-user program's to
// change, so an elevated process never loads from them).
bool wechat_ocr_available();

// Recognises `image` through the plug-in; blocks for at most 15 seconds of
// start and 10 of answer. The failure texts are the user's to read.
[[nodiscard]] Result<std::vector<ocr::TextSegment>> recognize_wechat(const CaptureImage& image);

// Test hooks: poison the lock of the state the plug-in's callbacks share;
// forget the library, the environment and that state (the process as new).
void poison_wechat_state_for_testing();
void reset_wechat_client_for_testing();

}  // namespace tw::win
