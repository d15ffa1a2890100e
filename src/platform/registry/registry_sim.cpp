#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/base/text/ascii.h"
#include "core/os/files/file_system.h"
#include "core/os/files/side_file.h"
#include "platform/detail/registry_path.h"
#include "platform/detail/state.h"
#include "platform/sim_folder/sim_folder.h"
#include "platform/text/utf16.h"

namespace tw::platform {

namespace {

constexpr std::string_view kFileName = "registry.json";
constexpr std::string_view kLockName = "registry.lock";

constexpr std::array<std::string_view, 2> kRootNames = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

struct TypeName {
  RegType type;
  std::string_view name;
};
constexpr std::array<TypeName, 7> kTypeNames = {{
    {RegType::kNone, "REG_NONE"},
    {RegType::kSz, "REG_SZ"},
    {RegType::kExpandSz, "REG_EXPAND_SZ"},
    {RegType::kBinary, "REG_BINARY"},
    {RegType::kDword, "REG_DWORD"},
    {RegType::kMultiSz, "REG_MULTI_SZ"},
    {RegType::kQword, "REG_QWORD"},
}};

struct KeyRec {
  std::string path;
  std::vector<std::pair<std::string, RegValue>> values;
};

struct Model {
  std::array<std::vector<KeyRec>, kRootNames.size()> roots;
};

std::vector<KeyRec>& hive(Model& m, RootKey root) {
  return m.roots[static_cast<std::size_t>(root)];
}

Model default_model() {
  Model m;
  hive(m, RootKey::kCurrentUser) = {
      {"Software\\Classes", {}},
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Run", {}},
  };
  return m;
}

bool has_prefix_folded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text::ascii_iequals(text.substr(0, prefix.size()), prefix);
}

// ---- the file ------------------------------------------------------------

std::string to_hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) out += fmt::format("{:02x}", b);
  return out;
}

std::optional<std::vector<std::uint8_t>> from_hex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]);
    const int lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
  }
  return out;
}

std::vector<std::uint8_t> le_bytes(std::uint64_t v, std::size_t n) {
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return out;
}

std::optional<RegValue> value_from_json(const json::Value& v) {
  if (!v.is_object()) return std::nullopt;
  const json::Value* type = v.find("type");
  if (type == nullptr || !type->is_string()) return std::nullopt;
  auto row = std::find_if(kTypeNames.begin(), kTypeNames.end(),
                          [&](const TypeName& t) { return t.name == type->as_string(); });
  if (row == kTypeNames.end()) return std::nullopt;
  RegValue out{row->type, {}};
  auto number = [](const json::Value* n) -> std::optional<std::uint64_t> {
    if (n == nullptr || n->kind() != json::Kind::kNumber ||
        n->as_number().type() != json::Number::Type::kU64) {
      return std::nullopt;
    }
    return n->as_number().as_u64();
  };
  if (const json::Value* text = v.find("text")) {
    if (!text->is_string()) return std::nullopt;
    out.data = reg_sz(text->as_string()).data;
  } else if (const json::Value* hex = v.find("hex")) {
    if (!hex->is_string()) return std::nullopt;
    auto bytes = from_hex(hex->as_string());
    if (!bytes) return std::nullopt;
    out.data = std::move(*bytes);
  } else if (v.find("dword") != nullptr) {
    auto n = number(v.find("dword"));
    if (!n || *n > 0xFFFFFFFFu) return std::nullopt;
    out.data = le_bytes(*n, 4);
  } else if (v.find("qword") != nullptr) {
    auto n = number(v.find("qword"));
    if (!n) return std::nullopt;
    out.data = le_bytes(*n, 8);
  }
  return out;
}

json::Value value_to_json(const RegValue& v) {
  json::Value::Object o;
  o.push_back({"type", std::string(kTypeNames[0].name)});
  for (const auto& row : kTypeNames) {
    if (row.type == v.type) o[0].value = std::string(row.name);
  }
  const bool string_type = v.type == RegType::kSz || v.type == RegType::kExpandSz;
  if (auto text = reg_text(v); string_type && text && reg_sz(*text, v.type) == v) {
    o.push_back({"text", *text});
  } else if (auto n = reg_dword_value(v)) {
    o.push_back({"dword", json::Number::u64(*n)});
  } else {
    o.push_back({"hex", to_hex(v.data)});
  }
  return json::Value(std::move(o));
}

SysResult<Model> parse_model(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) return sys_fail(kErrorBadDatabase);
  Model m;
  for (const auto& root : parsed->as_object()) {
    auto name = std::find(kRootNames.begin(), kRootNames.end(), root.key);
    if (name == kRootNames.end() || !root.value.is_object()) return sys_fail(kErrorBadDatabase);
    auto& keys = m.roots[static_cast<std::size_t>(name - kRootNames.begin())];
    for (const auto& key : root.value.as_object()) {
      if (!key.value.is_object()) return sys_fail(kErrorBadDatabase);
      KeyRec rec{detail::normalise_registry_path(key.key), {}};
      for (const auto& value : key.value.as_object()) {
        auto v = value_from_json(value.value);
        if (!v) return sys_fail(kErrorBadDatabase);
        rec.values.emplace_back(value.key, std::move(*v));
      }
      keys.push_back(std::move(rec));
    }
  }
  return m;
}

std::string model_text(const Model& m) {
  json::Value::Object roots;
  for (std::size_t r = 0; r < m.roots.size(); ++r) {
    json::Value::Object keys;
    for (const auto& key : m.roots[r]) {
      json::Value::Object values;
      for (const auto& [name, value] : key.values) values.push_back({name, value_to_json(value)});
      keys.push_back({key.path, json::Value(std::move(values))});
    }
    roots.push_back({std::string(kRootNames[r]), json::Value(std::move(keys))});
  }
  return json::to_pretty(json::Value(std::move(roots))) + "\n";
}

std::filesystem::path file_path() {
  return simulation_folder() / kFileName;
}

SysResult<Model> load() {
  auto bytes = files::system_file_system().read_file(file_path());
  if (!bytes) {
    if (bytes.error().code() == ErrorCode::kNotFound) return default_model();
    return sys_fail(kErrorRegistryIo);
  }
  return parse_model(*bytes);
}

SysResult<void> store(const Model& m) {
  if (!files::write_side_file(files::system_file_system(), file_path(), model_text(m))) {
    return sys_fail(kErrorRegistryIo);
  }
  return {};
}

// Serialises read-modify-write across the processes of the session.
class ChangeLock {
 public:
  ChangeLock() {
    std::error_code ec;
    const auto folder = simulation_folder();
    std::filesystem::create_directories(folder, ec);
    fd_ = ::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~ChangeLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// ---- keys and values -----------------------------------------------------

KeyRec* find_key(std::vector<KeyRec>& keys, std::string_view path) {
  auto it = std::find_if(keys.begin(), keys.end(),
                         [&](const KeyRec& k) { return text::ascii_iequals(k.path, path); });
  return it == keys.end() ? nullptr : &*it;
}

// A key exists when it is listed or a key below it is (a hand-written file
// may leave ancestors out); the root always exists.
bool key_exists(std::vector<KeyRec>& keys, std::string_view path) {
  if (path.empty()) return true;
  const std::string below = std::string(path) + "\\";
  return std::any_of(keys.begin(), keys.end(), [&](const KeyRec& k) {
    return text::ascii_iequals(k.path, path) || has_prefix_folded(k.path, below);
  });
}

std::optional<std::uint32_t> injected_failure(sim::Api api) {
  detail::State* s = detail::live_state();
  if (s == nullptr) return std::nullopt;
  std::lock_guard lock(s->mutex);
  return detail::take_code_failure(*s, api);
}

using Values = std::vector<std::pair<std::string, RegValue>>;

Values::iterator find_value(Values& values, std::string_view name) {
  return std::find_if(values.begin(), values.end(),
                      [&](const auto& v) { return text::ascii_iequals(v.first, name); });
}

// Runs `change` on the key's record under the change lock and stores the
// result when `change` reports a change.
template <typename F>
SysResult<void> change_key(const RegKey& key, F&& change) {
  ChangeLock lock;
  if (!lock.held()) return sys_fail(kErrorRegistryIo);
  auto m = load();
  if (!m) return std::unexpected(m.error());
  auto& keys = hive(*m, key.root());
  if (!key_exists(keys, key.path())) return sys_fail(kErrorKeyDeleted);
  KeyRec* rec = find_key(keys, key.path());
  if (rec == nullptr) rec = &keys.emplace_back(KeyRec{key.path(), {}});
  if (auto r = change(rec->values); !r) return r;
  return store(*m);
}

}  // namespace

SysResult<RegKey> reg_open_key(RootKey root, std::string_view subkey, std::uint32_t access) {
  if (auto code = injected_failure(sim::Api::kRegOpenKey)) return sys_fail(*code);
  auto m = load();
  if (!m) return std::unexpected(m.error());
  const std::string path = detail::normalise_registry_path(subkey);
  auto& keys = hive(*m, root);
  if (!key_exists(keys, path)) return sys_fail(kErrorFileNotFound);
  const KeyRec* rec = find_key(keys, path);
  return RegistryAccess::make(root, rec != nullptr ? rec->path : path, access);
}

SysResult<RegKey> reg_create_key(RootKey root, std::string_view subkey, std::uint32_t access) {
  if (auto code = injected_failure(sim::Api::kRegOpenKey)) return sys_fail(*code);
  const std::string path = detail::normalise_registry_path(subkey);
  {
    ChangeLock lock;
    if (!lock.held()) return sys_fail(kErrorRegistryIo);
    auto m = load();
    if (!m) return std::unexpected(m.error());
    auto& keys = hive(*m, root);
    bool added = false;
    for (std::size_t end = 0; end != std::string::npos && !path.empty();) {
      end = path.find('\\', end + 1);
      const std::string part = path.substr(0, end);
      if (find_key(keys, part) == nullptr) {
        keys.push_back({part, {}});
        added = true;
      }
    }
    if (added) {
      if (auto r = store(*m); !r) return std::unexpected(r.error());
    }
  }
  return reg_open_key(root, path, access);
}

SysResult<RegValue> reg_query_value(const RegKey& key, std::string_view name) {
  if (auto code = injected_failure(sim::Api::kRegQueryValue)) return sys_fail(*code);
  if ((key.access() & kKeyQueryValue) == 0) return sys_fail(kErrorAccessDenied);
  auto m = load();
  if (!m) return std::unexpected(m.error());
  auto& keys = hive(*m, key.root());
  if (!key_exists(keys, key.path())) return sys_fail(kErrorKeyDeleted);
  KeyRec* rec = find_key(keys, key.path());
  if (rec == nullptr) return sys_fail(kErrorFileNotFound);
  auto it = find_value(rec->values, name);
  if (it == rec->values.end()) return sys_fail(kErrorFileNotFound);
  return it->second;
}

SysResult<void> reg_set_value(const RegKey& key, std::string_view name, const RegValue& value) {
  if (auto code = injected_failure(sim::Api::kRegSetValue)) return sys_fail(*code);
  if ((key.access() & kKeySetValue) == 0) return sys_fail(kErrorAccessDenied);
  return change_key(key, [&](Values& values) -> SysResult<void> {
    if (auto it = find_value(values, name); it != values.end()) {
      it->second = value;
    } else {
      values.emplace_back(std::string(name), value);
    }
    return {};
  });
}

SysResult<void> reg_delete_value(const RegKey& key, std::string_view name) {
  if (auto code = injected_failure(sim::Api::kRegDeleteValue)) return sys_fail(*code);
  if ((key.access() & kKeySetValue) == 0) return sys_fail(kErrorAccessDenied);
  return change_key(key, [&](Values& values) -> SysResult<void> {
    auto it = find_value(values, name);
    if (it == values.end()) return sys_fail(kErrorFileNotFound);
    values.erase(it);
    return {};
  });
}

SysResult<std::vector<std::string>> reg_subkey_names(const RegKey& key) {
  if ((key.access() & kKeyEnumerateSubKeys) == 0) return sys_fail(kErrorAccessDenied);
  auto m = load();
  if (!m) return std::unexpected(m.error());
  auto& keys = hive(*m, key.root());
  if (!key_exists(keys, key.path())) return sys_fail(kErrorKeyDeleted);
  const std::string below = key.path().empty() ? "" : key.path() + "\\";
  std::vector<std::string> names;
  for (const auto& k : keys) {
    if (k.path.size() <= below.size() || !has_prefix_folded(k.path, below)) continue;
    const std::string child =
        k.path.substr(below.size(), k.path.find('\\', below.size()) - below.size());
    const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return text::ascii_iequals(n, child);
    });
    if (!seen) names.push_back(child);
  }
  return names;
}

}  // namespace tw::platform
