#include "win/ocr/wechat.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "core/base/sync/poisonable_mutex.h"
#include "core/config/i18n/translate.h"
#include "core/os/files/file_system.h"
#include "core/os/files/path_text.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/ocr/folder_version.h"
#include "core/shell/ocr/idle_release.h"
#include "core/shell/ocr/reply.h"
#include "platform/clock/desktop_clock.h"
#include "platform/library/library.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/shell_path/shell_path.h"
#include "platform/text/utf16.h"
#include "win/snip/output.h"

namespace tw::win {

namespace {

namespace p = platform;
using namespace std::chrono_literals;
using Segments = std::vector<ocr::TextSegment>;

constexpr auto kStartLimit = 15s;
constexpr auto kReplyLimit = 10s;
constexpr std::uint32_t kMaxInstallPathUnits = 520;

// ---- locating ----

bool is_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p::local_path(path), ec);
}

// The subfolder of `folder` with the greatest version whose `relative`
// file exists; its path.
std::optional<std::string> newest_subfolder(const std::string& folder, std::string_view relative) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(p::local_path(folder), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = files::path_text(it->path().filename());
    if (is_file(fmt::format("{}\\{}\\{}", folder, name, relative)))
      names.push_back(std::move(name));
  }
  const auto newest = ocr::newest_version(names);
  if (!newest) return std::nullopt;
  return fmt::format("{}\\{}", folder, names[*newest]);
}

std::optional<std::string> install_path(p::RootKey root) {
  const auto key = p::reg_open_key(root, "Software\\Tencent\\Weixin", p::kKeyQueryValue);
  if (!key) return std::nullopt;
  const auto value = p::reg_query_value(*key, "InstallPath");
  // RRF_RT_REG_SZ into a buffer of 520 units: other types and longer texts fail.
  if (!value || value->type != p::RegType::kSz || value->data.size() < 4 ||
      value->data.size() > kMaxInstallPathUnits * 2) {
    return std::nullopt;
  }
  return p::reg_text(*value);
}

// ---- the library table ----

using InitializeFn = void (*)(int, const char* const*);
using CreateEnvironmentFn = void* (*)();
using SetCallbackFn = void (*)(void*, int, void*);
using SetNumberParamFn = void (*)(void*, int, int);
using SetPointerParamFn = void (*)(void*, int, const void*);
using AppendSwitchFn = void (*)(void*, const char*, const char16_t*);
using EnvironmentFn = void (*)(void*);
using CreateWriteInfoFn = void* (*)(int, int, std::uint32_t);
using GetWriteRequestFn = void* (*)(void*, std::uint32_t);
using SendWriteInfoFn = bool (*)(void*, void*);
using InfoFn = void (*)(void*);
using GetReadRequestFn = const void* (*)(const void*, std::uint32_t*);

struct LibraryTable {
  CreateEnvironmentFn create_environment = nullptr;
  SetCallbackFn set_callback = nullptr;
  SetNumberParamFn set_number_param = nullptr;
  SetPointerParamFn set_pointer_param = nullptr;
  AppendSwitchFn append_switch = nullptr;
  EnvironmentFn start_environment = nullptr;
  EnvironmentFn stop_environment = nullptr;
  EnvironmentFn remove_environment = nullptr;
  CreateWriteInfoFn create_write_info = nullptr;
  GetWriteRequestFn get_write_request = nullptr;
  SendWriteInfoFn send_write_info = nullptr;
  InfoFn remove_write_info = nullptr;
  GetReadRequestFn get_read_request = nullptr;
  InfoFn remove_read_info = nullptr;
};

template <typename Fn>
Result<void> bind(const p::Library& lib, const char* name, Fn& out) {
  const p::LibrarySymbol symbol = p::library_symbol(lib, name);
  if (symbol == nullptr)
    return fail(ErrorCode::kNotFound, fmt::format("mmmojo_64.dll has no {}", name));
  out = reinterpret_cast<Fn>(symbol);
  return {};
}

Result<LibraryTable> load_table(const std::string& library_folder) {
  const auto lib = p::load_library(library_folder + "\\mmmojo_64.dll");
  if (!lib) {
    return fail(ErrorCode::kIo, fmt::format("Load mmmojo_64.dll: {}", lib.error().message()));
  }
  InitializeFn initialize = nullptr;
  if (auto b = bind(*lib, "InitializeMMMojo", initialize); !b) return std::unexpected(b.error());
  initialize(0, nullptr);
  LibraryTable t;
  p::LibrarySymbol set_params = nullptr;
  for (auto bound : {
           bind(*lib, "CreateMMMojoEnvironment", t.create_environment),
           bind(*lib, "SetMMMojoEnvironmentCallbacks", t.set_callback),
           bind(*lib, "SetMMMojoEnvironmentInitParams", set_params),
           bind(*lib, "AppendMMSubProcessSwitchNative", t.append_switch),
           bind(*lib, "StartMMMojoEnvironment", t.start_environment),
           bind(*lib, "StopMMMojoEnvironment", t.stop_environment),
           bind(*lib, "RemoveMMMojoEnvironment", t.remove_environment),
           bind(*lib, "CreateMMMojoWriteInfo", t.create_write_info),
           bind(*lib, "GetMMMojoWriteInfoRequest", t.get_write_request),
           bind(*lib, "SendMMMojoWriteInfo", t.send_write_info),
           bind(*lib, "RemoveMMMojoWriteInfo", t.remove_write_info),
           bind(*lib, "GetMMMojoReadInfoRequest", t.get_read_request),
           bind(*lib, "RemoveMMMojoReadInfo", t.remove_read_info),
       }) {
    if (!bound) return std::unexpected(bound.error());
  }
  // One entry point, called with a number or with a pointer as its value.
  t.set_number_param = reinterpret_cast<SetNumberParamFn>(set_params);
  t.set_pointer_param = reinterpret_cast<SetPointerParamFn>(set_params);
  return t;
}

// ---- shared state ----

enum class Status : std::uint8_t { kDown = 0, kReady = 1, kStarting = 2 };

// What the plug-in's callbacks share with requests. Waiters register a flag
// that every change sets under the lock, then sleep on the desktop's clock
// until it is set or their deadline passes.
struct Shared {
  poisonable_mutex mutex;
  Status status = Status::kStarting;
  std::optional<ocr::OcrReply> slot;
  std::vector<std::atomic<bool>*> waiters;

  // Lock held.
  void mark_changed() {
    for (std::atomic<bool>* w : waiters) w->store(true);
  }
};

struct Client {
  std::mutex table_mutex;
  std::optional<Result<LibraryTable>> table;
  std::atomic<const LibraryTable*> live_table{nullptr};
  Shared shared;
  // The request mutex, the running environment's last use and its release.
  ocr::OcrBackendState backend;
  void* environment = nullptr;  // under backend.mutex
};

std::atomic<std::uint64_t> next_request{1};

Client*& client_slot() {
  // Never destroyed: the plug-in's threads may call in while the process exits.
  static Client* c = new Client;
  return c;
}
Client& client() {
  return *client_slot();
}

const Result<LibraryTable>& library_table(const std::string& library_folder) {
  Client& c = client();
  std::lock_guard lock(c.table_mutex);
  if (!c.table) {
    c.table = load_table(library_folder);
    if (*c.table) c.live_table.store(&**c.table);
  }
  return *c.table;
}

// Wakes every waiter after the lock is released.
void wake_all() {
  p::wake_desktop_waiters();
}

// Waits under `shared`'s lock until `done` (read under it) or `deadline`;
// whether `done` held.
template <typename Done>
bool wait_for(Shared& shared, Clock::SteadyTime deadline, Done&& done) {
  Clock& clock = p::desktop_clock();
  for (;;) {
    std::atomic<bool> changed{false};
    {
      poisonable_mutex::guard lock(shared.mutex);
      if (done()) return true;
      if (clock.steady_now() >= deadline) return false;
      shared.waiters.push_back(&changed);
    }
    (void)p::wait_until_or_stopped(deadline, changed);
    poisonable_mutex::guard lock(shared.mutex);
    std::erase(shared.waiters, &changed);
  }
}

void set_down(Shared& shared) noexcept {
  {
    poisonable_mutex::guard lock(shared.mutex);
    if (!lock.poisoned()) shared.status = Status::kDown;
    shared.mark_changed();
  }
  wake_all();
}

// ---- the plug-in's callbacks ----

void on_wechat_read(std::uint32_t message, void* info, void*) noexcept {
  Client& c = client();
  const LibraryTable* t = c.live_table.load();
  if (t == nullptr || info == nullptr) return;
  std::uint32_t size = 0;
  const void* body = t->get_read_request(info, &size);
  if (body != nullptr && size != 0) {
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(body), size);
    const auto kind = static_cast<ocr::WechatMessage>(message);
    if (kind == ocr::WechatMessage::kStatus || kind == ocr::WechatMessage::kResponse) {
      std::optional<ocr::OcrReply> reply;
      const bool ready = kind == ocr::WechatMessage::kStatus && ocr::decode_ocr_status(bytes);
      if (kind == ocr::WechatMessage::kResponse) reply = ocr::decode_ocr_reply(bytes);
      {
        poisonable_mutex::guard lock(c.shared.mutex);
        if (reply) {
          c.shared.slot = std::move(reply);
        } else {
          c.shared.status = ready ? Status::kReady : Status::kDown;
        }
        c.shared.mark_changed();
      }
      wake_all();
    }
  }
  t->remove_read_info(info);
}

void on_wechat_connect(bool connected, void*) noexcept {
  if (!connected) set_down(client().shared);
}

void on_wechat_down(void*) noexcept {
  set_down(client().shared);
}

void on_wechat_ignored(void*) noexcept {}

template <typename Fn>
void* as_value(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// ---- requests ----

std::string translated(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

// Stops and removes the running environment; backend.mutex held.
void close_environment(Client& c, const LibraryTable& t) {
  if (c.environment == nullptr) return;
  t.stop_environment(c.environment);
  t.remove_environment(c.environment);
  c.environment = nullptr;
  c.backend.last_use.reset();
  c.backend.release = nullptr;
}

Result<void> start_environment(Client& c, const LibraryTable& t, const WechatLocation& where) {
  {
    poisonable_mutex::guard lock(c.shared.mutex);
    c.shared.slot.reset();
    c.shared.status = Status::kStarting;
    c.shared.mark_changed();
  }
  wake_all();
  void* env = t.create_environment();
  if (env == nullptr) return fail(ErrorCode::kIo, "CreateMMMojoEnvironment failed");
  const std::array<void*, 9> callbacks = {
      &c.shared,
      as_value(&on_wechat_read),
      as_value(&on_wechat_read),
      as_value(&on_wechat_read),
      as_value(&on_wechat_connect),
      as_value(&on_wechat_down),
      as_value(&on_wechat_ignored),
      as_value(&on_wechat_down),
      as_value(&on_wechat_ignored),
  };
  for (int kind = 0; kind < static_cast<int>(callbacks.size()); ++kind) {
    t.set_callback(env, kind, callbacks[static_cast<std::size_t>(kind)]);
  }
  const std::u16string exe = p::to_utf16(where.weixin_exe);
  t.set_number_param(env, 0, 1);
  t.set_pointer_param(env, 2, exe.c_str());
  const std::u16string library = p::to_utf16(where.library_folder);
  const std::u16string plugin = p::to_utf16(where.plugin_folder);
  t.append_switch(env, "no-sandbox", u"");
  t.append_switch(env, "user-lib-dir", library.c_str());
  t.append_switch(env, "app-path", plugin.c_str());
  t.append_switch(env, "type", u"wxocr");
  t.start_environment(env);

  Clock& clock = p::desktop_clock();
  const Clock::SteadyTime t0 = clock.steady_now();
  Status status = Status::kStarting;
  (void)wait_for(c.shared, t0 + kStartLimit, [&] {
    status = c.shared.status;
    return status != Status::kStarting;
  });
  if (status != Status::kReady) {
    t.stop_environment(env);
    t.remove_environment(env);
    return fail(ErrorCode::kIo, status == Status::kDown ? "WeChat OCR failed to start"
                                                        : "WeChat OCR start timed out");
  }
  c.environment = env;
  c.backend.last_use = t0;
  c.backend.release = [&c, &t] {
    t.stop_environment(c.environment);
    t.remove_environment(c.environment);
    c.environment = nullptr;
  };
  auto idle = spawn_named_thread(
      "wechat-ocr-idle", [&c] { ocr::ocr_backend_idle_release(c.backend, p::desktop_clock()); });
  if (idle) idle->detach();
  return {};
}

// Writes the image as a PNG at `path`; `created` once the file exists.
Result<void> write_image(const CaptureImage& image, const std::string& path, bool& created) {
  if (image.width == 0 || image.height == 0)
    return fail(ErrorCode::kInvalidArgument, "Empty image");
  if (image.width > kMaxImageWidth ||
      image.pixels.size() != std::size_t{image.width} * image.height) {
    return fail(ErrorCode::kInvalidArgument, "Bad image size");
  }
  auto png = encode_png(image);
  if (!png) return std::unexpected(png.error());
  files::FileSystem& fs = files::system_file_system();
  auto written = [&]() -> Result<void> {
    // Exclusive: never an existing file, nor one a link points at.
    auto file = fs.create(p::local_path(path), files::CreateMode::kExclusive);
    if (!file) return std::unexpected(file.error());
    created = true;
    if (auto w = (*file)->write({reinterpret_cast<const char*>(png->data()), png->size()}); !w) {
      return w;
    }
    return (*file)->close();
  }();
  if (!written) return fail(ErrorCode::kIo, fmt::format("{}: {}", path, written.error().message()));
  return {};
}

bool send_request(const LibraryTable& t, void* env, std::uint64_t n, const std::string& path) {
  const std::vector<std::uint8_t> message = ocr::encode_ocr_request(n, path);
  void* info = t.create_write_info(1, 0, static_cast<std::uint32_t>(ocr::WechatMessage::kRequest));
  if (info == nullptr) return false;
  void* buffer = t.get_write_request(info, static_cast<std::uint32_t>(message.size()));
  if (buffer == nullptr) {
    t.remove_write_info(info);
    return false;
  }
  std::memcpy(buffer, message.data(), message.size());
  return t.send_write_info(env, info);
}

}  // namespace

std::optional<WechatLocation> locate_wechat_ocr() {
  const auto appdata = p::environment_variable("APPDATA");
  if (!appdata) return std::nullopt;
  const auto version = newest_subfolder(
      *appdata + "\\Tencent\\xwechat\\XPlugin\\Plugins\\WeChatOcr", "extracted\\wxocr.dll");
  if (!version) return std::nullopt;

  std::vector<std::string> candidates;
  if (auto path = install_path(p::RootKey::kCurrentUser)) {
    candidates.push_back(std::move(*path));
  } else if (auto machine = install_path(p::RootKey::kLocalMachine)) {
    candidates.push_back(std::move(*machine));
  }
  if (auto program_files = p::environment_variable("ProgramFiles")) {
    candidates.push_back(*program_files + "\\Tencent\\Weixin");
  }
  for (const std::string& folder : candidates) {
    if (!is_file(folder + "\\Weixin.exe")) continue;
    auto library = newest_subfolder(folder, "mmmojo_64.dll");
    if (!library) return std::nullopt;
    return WechatLocation{std::move(*library), folder + "\\Weixin.exe", *version + "\\extracted"};
  }
  return std::nullopt;
}

bool wechat_ocr_available() {
  return !p::own_process_elevated() && locate_wechat_ocr().has_value();
}

Result<Segments> recognize_wechat(const CaptureImage& image) {
  if (p::own_process_elevated()) {
    log_line(logtext::win::kWechatOcrElevated);
    return fail(ErrorCode::kUnsupported, translated("ocr.no_wechat"));
  }
  const auto where = locate_wechat_ocr();
  if (!where) return fail(ErrorCode::kNotFound, translated("ocr.no_wechat"));
  const auto& table = library_table(where->library_folder);
  if (!table) return std::unexpected(table.error());
  const LibraryTable& t = *table;

  Client& c = client();
  poisonable_mutex::guard request(c.backend.mutex);
  if (request.poisoned())
    return fail(ErrorCode::kInternal, "poisoned lock: another task failed inside");
  bool down = false;
  {
    poisonable_mutex::guard lock(c.shared.mutex);
    down = c.shared.status == Status::kDown;
  }
  if (down) close_environment(c, t);
  if (c.environment == nullptr) {
    if (auto started = start_environment(c, t, *where); !started)
      return std::unexpected(started.error());
  }
  if (c.environment == nullptr) return fail(ErrorCode::kInternal, "No session");

  const std::uint64_t n = next_request.fetch_add(1);
  const std::string path = fmt::format("{}\\tracewhirl-ocr-{}-{}.png",
                                       p::temp_folder().value_or("."), p::current_process_id(), n);
  bool created = false;
  const auto written = write_image(image, path, created);
  std::optional<ocr::OcrReply> reply;
  bool sent = false;
  if (written) {
    {
      poisonable_mutex::guard lock(c.shared.mutex);
      c.shared.slot.reset();
      c.shared.mark_changed();
    }
    wake_all();
    sent = send_request(t, c.environment, n, path);
    if (sent) {
      (void)wait_for(c.shared, p::desktop_clock().steady_now() + kReplyLimit, [&] {
        if (!c.shared.slot || c.shared.slot->request != n) return false;
        reply = std::exchange(c.shared.slot, std::nullopt);
        return true;
      });
    }
  }
  if (created) (void)files::system_file_system().remove(p::local_path(path));
  c.backend.last_use = p::desktop_clock().steady_now();

  if (!written) return std::unexpected(written.error());
  if (!sent) return fail(ErrorCode::kIo, "WeChat OCR send failed");
  if (!reply) return fail(ErrorCode::kIo, "WeChat OCR timed out");
  if (!reply->result) {
    return fail(ErrorCode::kIo, fmt::format("WeChat OCR error {}", reply->result.error()));
  }
  return std::move(*reply->result);
}

void poison_wechat_state_for_testing() {
  client().shared.mutex.poison_for_testing();
}

void reset_wechat_client_for_testing() {
  // The old record is kept alive: a stray plug-in thread may still call in.
  static auto* retired = new std::vector<Client*>;
  retired->push_back(std::exchange(client_slot(), new Client));
  next_request.store(1);
}

}  // namespace tw::win
