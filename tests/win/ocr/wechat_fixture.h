// A WeChat install on the simulated desktop and a stand-in for its message
// library: entry points that record the client's calls, answer its start
// with a scripted status and each request with a scripted response, and let
// a test call the registered handlers as the plug-in would.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/desktop.h"

namespace tw::win {

inline constexpr const char* kWechatFolder = "C:\\Program Files\\Tencent\\Weixin";
inline constexpr const char* kLibraryFolder = "C:\\Program Files\\Tencent\\Weixin\\4.0.3.22";
inline constexpr const char* kPluginFolder =
    "C:\\Users\\User\\AppData\\Roaming\\Tencent\\xwechat\\XPlugin\\Plugins\\WeChatOcr\\8011\\"
    "extracted";

// Makes an empty file at the Windows path `path` on the desktop.
void make_file(const std::string& path);

// APPDATA and ProgramFiles set, the plug-in's wxocr.dll, Weixin.exe and a
// version folder with mmmojo_64.dll: found, though no library loads yet.
void install_wechat(platform::sim::Desktop& desk);

// What the stand-in does and saw. One per process; reset by install().
struct FakeMojo {
  using Body = std::vector<std::uint8_t>;

  // ---- script ----
  // Sent at start on the client's thread: a status body (none: nothing).
  std::optional<Body> start_status = Body{0x08, 0x01};
  // A connection notice made at start, before the status.
  std::optional<bool> start_connect;
  // The answer to request `n` for the file at `path` (none: no answer).
  std::function<std::optional<Body>(std::uint64_t n, const std::string& path)> respond;
  bool refuse_environment = false;  // CreateMMMojoEnvironment gives none
  bool refuse_write_info = false;   // CreateMMMojoWriteInfo gives none
  bool refuse_send = false;         // SendMMMojoWriteInfo answers false

  // ---- records ----
  std::uint32_t initialized = 0;
  std::vector<std::uintptr_t> created, started, stopped, removed;
  std::array<void*, 9> callbacks{};
  std::vector<std::pair<int, int>> number_params;
  std::vector<std::u16string> pointer_params;
  std::vector<std::pair<std::string, std::u16string>> switches;
  std::vector<Body> requests;
  std::vector<bool> file_existed;  // per request: its PNG was there when sent
  std::uint32_t read_infos_open = 0;

  // Whether every environment made has been removed; any thread.
  bool all_removed();
  std::mutex records;  // over created, stopped and removed

  // Puts the library on `desk` at the install's version folder, without
  // the entry points named in `omit`, and forgets what was recorded.
  void install(platform::sim::Desktop& desk, std::set<std::string> omit = {});

  // Calls the handler registered at `slot` as the plug-in would: 1-3 with
  // a message and body, 4 with a flag, the others without arguments.
  void call_read(std::uint32_t message, const Body& body);
  void call_connect(bool connected);
  void call_slot(int slot);
};

FakeMojo& fake_mojo();

// A response body for request `n`: the lines with their boxes.
struct FakeLine {
  std::string text;
  float left, top, right, bottom;
};
FakeMojo::Body response_body(std::uint64_t n, const std::vector<FakeLine>& lines);

}  // namespace tw::win
