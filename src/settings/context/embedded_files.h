// The interface files the settings window shows, stored Brotli-compressed in
// the program by tools/embed_ui with the script bundle's policy hash, and
// the wrapper that answers "/pet/" keys from the labs pictures. Look-ups
// decompress afresh each time; nothing is cached. Pure; any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::settings {

// One file of a generated table: its key below the origin ("/index.html"),
// its compressed bytes and the size they decompress to.
struct EmbeddedEntry {
  std::string_view key;
  std::string_view stored;
  std::size_t plain_size = 0;
};

// What tools/embed_ui generates: the entries by key, and the policy's
// script hash sources of every page ("'sha256-…'").
struct EmbeddedTable {
  std::span<const EmbeddedEntry> entries;
  std::span<const std::string_view> script_hashes;
};

// The program's own interface files, the settings page's build.
EmbeddedTable interface_table();

// A source of the window's files by key.
class FileSource {
 public:
  virtual ~FileSource() = default;
  // The plain bytes of `key`; none when it is unknown or does not decompress.
  virtual std::optional<std::string> get(std::string_view key) const = 0;
  virtual std::vector<std::string_view> keys() const = 0;
  // The script hash sources the policy of page `key` carries.
  virtual std::vector<std::string_view> hash_sources(std::string_view key) const = 0;
};

class EmbeddedFiles final : public FileSource {
 public:
  explicit EmbeddedFiles(EmbeddedTable table) : table_(table) {}
  std::optional<std::string> get(std::string_view key) const override;
  std::vector<std::string_view> keys() const override;
  // Every page shares the one list: the tool refuses inline scripts.
  std::vector<std::string_view> hash_sources(std::string_view key) const override;

 private:
  EmbeddedTable table_;
};

// The labs picture table's look-up ("board/sky.svg"): empty when unknown.
using PictureLookup = std::function<std::string_view(std::string_view)>;

inline constexpr std::string_view kPetPrefix = "/pet/";

// `files`, except that a key beginning with "/pet/" is answered from the
// pictures with the rest of the key and never reaches `files`.
class PetPictureFiles final : public FileSource {
 public:
  PetPictureFiles(const FileSource& files, PictureLookup pictures)
      : files_(files), pictures_(std::move(pictures)) {}
  std::optional<std::string> get(std::string_view key) const override;
  std::vector<std::string_view> keys() const override { return files_.keys(); }
  std::vector<std::string_view> hash_sources(std::string_view key) const override {
    return files_.hash_sources(key);
  }

 private:
  const FileSource& files_;
  PictureLookup pictures_;
};

// Decompresses Brotli `stored` that must come to exactly `plain_size` bytes.
std::optional<std::string> decompress_exact(std::string_view stored, std::size_t plain_size);

}  // namespace tw::settings
