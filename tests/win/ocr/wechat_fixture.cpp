/*
 * Plays the message library inside the test process: plain functions take the place of its entry
 * points, note the client's calls in one shared FakeMojo and answer through the handlers the
 * client registered. install() sets the script back to its defaults and offers the functions to
 * the desktop as a loadable library. Starting an environment then sends the scripted notices, and
 * each request sent is recorded and answered by respond. These answers arrive on the calling
 * thread, before the start or send call returns. response_body() encodes such an answer.
 */
#include "wechat_fixture.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/shell/ocr/wire.h"
#include "platform/registry/registry.h"
#include "platform/shell_path/shell_path.h"

namespace tw::win {

namespace {

namespace p = platform;
using Body = FakeMojo::Body;

// Made by call_read and handed to the client's handler, which has to give it back through
// remove_read_info.
struct ReadInfo {
  Body body;
};
// Belongs to the client from create_write_info until it is either sent or removed; both free it.
struct WriteInfo {
  Body buffer;
};

// Writes seven bits per byte, lowest first, with the top bit set on all but the last. 300 becomes
// AC 02, and 0 still takes one byte.
void put_varint(Body& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}
// Here the tag is the finished key byte, field number and wire type together, while put_float
// takes the bare field number. 0x12 is field 2 and 0x1A field 3, both length-delimited.
void put_length(Body& out, std::uint8_t tag, const Body& payload) {
  out.push_back(tag);
  put_varint(out, payload.size());
  out.insert(out.end(), payload.begin(), payload.end());
}
void put_float(Body& out, std::uint8_t field, float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  // Wire type 5 marks a 32-bit value, so field 5 gets the key 0x2D. The key stays a single byte
  // only up to field 15.
  out.push_back(static_cast<std::uint8_t>(field << 3 | 5));
  // Shifting puts the lowest byte first whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

using ReadFn = void (*)(std::uint32_t, void*, void*);
using ConnectFn = void (*)(bool, void*);
using PlainFn = void (*)(void*);

// ---- the entry points ----

void initialize(int, const char* const*) {
  ++fake_mojo().initialized;
}
void* create_environment() {
  FakeMojo& f = fake_mojo();
  // A refused environment is not recorded, so all_removed() does not wait for its removal.
  if (f.refuse_environment) return nullptr;
  // Handles are plain numbers that must not be dereferenced. The counter survives install(), so
  // handles are not reused between tests, and it is read under the lock below.
  static std::uintptr_t next = 0x1000;
  std::lock_guard lock(f.records);
  f.created.push_back(++next);
  return reinterpret_cast<void*>(next);
}
void set_callback(void*, int kind, void* value) {
  // Slot 0 holds no handler but the value passed back as the last argument of each handler call.
  // Kinds outside 0 to 8 are ignored.
  if (kind >= 0 && kind < 9) fake_mojo().callbacks[static_cast<std::size_t>(kind)] = value;
}
// Called as (env, kind, number) and as (env, kind, pointer): one register.
void set_init_param(void*, int kind, std::uintptr_t value) {
  FakeMojo& f = fake_mojo();
  // Kind 2 carries a pointer to UTF-16 text, which is copied here so that the client's buffer need
  // not outlive the call.
  if (kind == 2) {
    f.pointer_params.emplace_back(reinterpret_cast<const char16_t*>(value));
  } else {
    // A number arrives in the low half of the register.
    f.number_params.emplace_back(kind, static_cast<int>(static_cast<std::uint32_t>(value)));
  }
}
void append_switch(void*, const char* name, const char16_t* value) {
  fake_mojo().switches.emplace_back(name, value);
}
void start_environment(void* env) {
  FakeMojo& f = fake_mojo();
  f.started.push_back(reinterpret_cast<std::uintptr_t>(env));
  // The connection notice goes first, then the status. Both run the client's handler inside this
  // call, so the client must not hold a plain mutex here that its handlers also lock.
  if (f.start_connect) f.call_connect(*f.start_connect);
  if (f.start_status) f.call_read(10001, *f.start_status);
}
void stop_environment(void* env) {
  FakeMojo& f = fake_mojo();
  std::lock_guard lock(f.records);
  f.stopped.push_back(reinterpret_cast<std::uintptr_t>(env));
}
void remove_environment(void* env) {
  FakeMojo& f = fake_mojo();
  std::lock_guard lock(f.records);
  f.removed.push_back(reinterpret_cast<std::uintptr_t>(env));
}
void* create_write_info(int, int, std::uint32_t message) {
  if (fake_mojo().refuse_write_info || message != 10010) return nullptr;
  return new WriteInfo;
}
void* get_write_request(void* info, std::uint32_t size) {
  auto* w = static_cast<WriteInfo*>(info);
  // Zero-filled room for the client to write its request into. The pointer holds until the info is
  // sent or removed, or until room is asked for again.
  w->buffer.assign(size, 0);
  return w->buffer.data();
}
bool send_write_info(void*, void* info) {
  FakeMojo& f = fake_mojo();
  // Takes ownership before anything else, so a refused send frees the info too and the client must
  // not remove it afterwards.
  std::unique_ptr<WriteInfo> w(static_cast<WriteInfo*>(info));
  if (f.refuse_send) return false;
  f.requests.push_back(w->buffer);
  std::uint64_t n = 0;
  std::string path;
  // Field 1 of the request is its number and field 2 the path of the picture; respond gets both.
  ocr::walk_fields(w->buffer, [&](const ocr::WireField& field) {
    if (field.number == 1) n = field.value;
    if (field.number == 2) path.assign(field.bytes.begin(), field.bytes.end());
  });
  std::error_code ec;
  // Looked up before the answer goes out, because the client may drop the picture once it has one.
  // With the error code a missing path gives false instead of an exception.
  f.file_existed.push_back(std::filesystem::is_regular_file(p::local_path(path), ec));
  if (f.respond) {
    // Without a body the send still succeeds and nothing follows, which is how a test leaves the
    // client waiting.
    if (auto body = f.respond(n, path)) f.call_read(10011, *body);
  }
  return true;
}
void remove_write_info(void* info) {
  delete static_cast<WriteInfo*>(info);
}
const void* get_read_request(const void* info, std::uint32_t* size) {
  const auto* r = static_cast<const ReadInfo*>(info);
  *size = static_cast<std::uint32_t>(r->body.size());
  // Points into the info itself, so the client has to finish with the bytes before calling
  // remove_read_info.
  return r->body.data();
}
void remove_read_info(void* info) {
  // Balances the increment in call_read; a count back at 0 means the client returned every info it
  // was given.
  --fake_mojo().read_infos_open;
  delete static_cast<ReadInfo*>(info);
}

template <typename Fn>
p::LibrarySymbol symbol(Fn fn) {
  // Drops the signature to fit the common symbol type. Nothing checks it afterwards, so each
  // function above must match the type the client casts back to.
  return reinterpret_cast<p::LibrarySymbol>(fn);
}

}  // namespace

void make_file(const std::string& path) {
  const auto local = p::local_path(path);
  std::filesystem::create_directories(local.parent_path());
  std::ofstream(local) << "x";
}

void install_wechat(p::sim::Desktop& desk) {
  desk.set_env("APPDATA", "C:\\Users\\User\\AppData\\Roaming");
  desk.set_env("ProgramFiles", "C:\\Program Files");
  make_file(std::string(kPluginFolder) + "\\wxocr.dll");
  make_file(std::string(kWechatFolder) + "\\Weixin.exe");
  make_file(std::string(kLibraryFolder) + "\\mmmojo_64.dll");
}

FakeMojo& fake_mojo() {
  static FakeMojo f;
  return f;
}

bool FakeMojo::all_removed() {
  std::lock_guard lock(records);
  // Compares counts, not handles, and is true when nothing was created. The lock lets a test ask
  // while the client is removing on another thread.
  return removed.size() == created.size();
}

void FakeMojo::install(p::sim::Desktop& desk, std::set<std::string> omit) {
  {
    // Held only for the lists that the stop and remove calls may still be writing from a client
    // thread.
    std::lock_guard lock(records);
    created.clear();
    stopped.clear();
    removed.clear();
  }
  // Field 1 with the value 1, the same default status as in the declaration.
  start_status = Body{0x08, 0x01};
  start_connect.reset();
  respond = nullptr;
  refuse_environment = refuse_write_info = refuse_send = false;
  initialized = 0;
  callbacks = {};
  number_params.clear();
  pointer_params.clear();
  switches.clear();
  requests.clear();
  file_existed.clear();
  read_infos_open = 0;
  std::map<std::string, p::LibrarySymbol, std::less<>> symbols = {
      {"InitializeMMMojo", symbol(&initialize)},
      {"CreateMMMojoEnvironment", symbol(&create_environment)},
      {"SetMMMojoEnvironmentCallbacks", symbol(&set_callback)},
      {"SetMMMojoEnvironmentInitParams", symbol(&set_init_param)},
      {"AppendMMSubProcessSwitchNative", symbol(&append_switch)},
      {"StartMMMojoEnvironment", symbol(&start_environment)},
      {"StopMMMojoEnvironment", symbol(&stop_environment)},
      {"RemoveMMMojoEnvironment", symbol(&remove_environment)},
      {"CreateMMMojoWriteInfo", symbol(&create_write_info)},
      {"GetMMMojoWriteInfoRequest", symbol(&get_write_request)},
      {"SendMMMojoWriteInfo", symbol(&send_write_info)},
      {"RemoveMMMojoWriteInfo", symbol(&remove_write_info)},
      {"GetMMMojoReadInfoRequest", symbol(&get_read_request)},
      {"RemoveMMMojoReadInfo", symbol(&remove_read_info)},
  };
  // Leaves out entry points to imitate a library that lacks them; a name not in the table has no
  // effect.
  for (const auto& name : omit) symbols.erase(name);
  // Uses the same path as the file made by install_wechat(), which lets the client find the
  // library, while this lets it load.
  desk.add_library(std::string(kLibraryFolder) + "\\mmmojo_64.dll", std::move(symbols));
}

void FakeMojo::call_read(std::uint32_t message, const Body& body) {
  ++read_infos_open;
  // The slots are not checked for null, so the client must have registered its handler and value
  // before a test makes this call. The new info passes to the handler.
  reinterpret_cast<ReadFn>(callbacks[1])(message, new ReadInfo{body}, callbacks[0]);
}
void FakeMojo::call_connect(bool connected) {
  reinterpret_cast<ConnectFn>(callbacks[4])(connected, callbacks[0]);
}
void FakeMojo::call_slot(int slot) {
  reinterpret_cast<PlainFn>(callbacks[static_cast<std::size_t>(slot)])(callbacks[0]);
}

// Nested parts carry their length in front, so each is built in its own buffer and then wrapped:
// line, list of lines, whole body. Request 1 without lines gives 08 01 1A 00.
Body response_body(std::uint64_t n, const std::vector<FakeLine>& lines) {
  Body result;
  for (const FakeLine& l : lines) {
    Body line;
    put_length(line, 0x12, Body(l.text.begin(), l.text.end()));
    // The box follows as fields 5 to 8 in the order left, top, right, bottom: edges, not a width
    // and height.
    put_float(line, 5, l.left);
    put_float(line, 6, l.top);
    put_float(line, 7, l.right);
    put_float(line, 8, l.bottom);
    put_length(result, 0x1A, line);
  }
  Body out{0x08};
  put_varint(out, n);
  put_length(out, 0x1A, result);
  return out;
}

}  // namespace tw::win
