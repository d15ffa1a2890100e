// Portable mode: tracewhirl.ini beside the executable moves config.json and
// its side files into folders there. Worked out once per process
// (locations.h); here the pure rules, driven by explicit inputs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/os/files/file_system.h"
#include "core/os/location/environment.h"

namespace tw::location {

inline constexpr std::string_view kPortableIniName = "tracewhirl.ini";
inline constexpr std::string_view kPortableSampleName = "tracewhirl.ini.sample";

struct PortablePaths {
  std::filesystem::path data_dir;                  // holds config.json
  std::optional<std::filesystem::path> local_dir;  // side files; beside config.json when absent

  friend bool operator==(const PortablePaths&, const PortablePaths&) = default;
};

// What the settings text of tracewhirl.ini says.
struct PortableSettings {
  bool portable = false;             // edition = portable (any case)
  std::string data = "data";         // taken literally
  std::optional<std::string> local;  // expanded; absent when unset or not expandable

  friend bool operator==(const PortableSettings&, const PortableSettings&) = default;
};

// Reads "key = value" lines: "#", ";" and "[" lines and lines without "=" are
// skipped, keys match in any ASCII case, quotes around values are dropped,
// later lines override earlier ones.
PortableSettings parse_portable_settings(std::string_view text, const EnvLookup& env);

struct PortableInputs {
  std::optional<std::filesystem::path> executable;  // the running program, if known
  EnvLookup env;
  std::uint32_t pid = 0;  // names the temporary copy of the sample
  files::FileSystem* fs = nullptr;
};

// The layout for these inputs; nothing when portable mode is off. Reads
// tracewhirl.ini, or creates it from tracewhirl.ini.sample (through
// tracewhirl.ini.<pid>.tmp) when only the sample exists. A settings text that
// is missing, unreadable or not UTF-8 means off; nothing is reported.
std::optional<PortablePaths> compute_portable_paths(const PortableInputs& in);

}  // namespace tw::location
