// The program's icon as Windows' resource functions find it in the built
// file: group 1 (Explorer's) and 32512 (the windows' default), each with the
// seven sizes of its .ico, every picture present at its recorded size.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.h"

namespace tw::e2e {
namespace {

#pragma pack(push, 2)
struct GroupHeader {
  std::uint16_t reserved;
  std::uint16_t type;  // 1: icons
  std::uint16_t count;
};
struct GroupEntry {
  std::uint8_t width;  // 0: 256
  std::uint8_t height;
  std::uint8_t colours;
  std::uint8_t reserved;
  std::uint16_t planes;
  std::uint16_t bits;
  std::uint32_t bytes;
  std::uint16_t id;  // of its RT_ICON resource
};
#pragma pack(pop)
static_assert(sizeof(GroupHeader) == 6 && sizeof(GroupEntry) == 14);

// RT_GROUP_ICON and RT_ICON, as the wide functions take them.
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);
const LPCWSTR kIcon = MAKEINTRESOURCEW(3);

std::vector<std::uint8_t> resource(HMODULE file, LPCWSTR type, LPCWSTR name) {
  HRSRC found = ::FindResourceW(file, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(file, found);
  const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(loaded));
  if (bytes == nullptr) return {};
  return {bytes, bytes + ::SizeofResource(file, found)};
}

TEST(ProgramIcons, BothIconGroupsHoldTheSevenSizes) {
  HMODULE file = ::LoadLibraryExW(program_path().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(file, nullptr) << ::GetLastError();
  for (const WORD group : {WORD{1}, WORD{32512}}) {
    SCOPED_TRACE(group);
    const std::vector<std::uint8_t> bytes = resource(file, kGroupIcon, MAKEINTRESOURCEW(group));
    ASSERT_GE(bytes.size(), sizeof(GroupHeader));
    GroupHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(bytes.size(), sizeof header + header.count * sizeof(GroupEntry));
    std::vector<int> sides;
    for (std::size_t i = 0; i < header.count; ++i) {
      GroupEntry entry;
      std::memcpy(&entry, bytes.data() + sizeof header + i * sizeof entry, sizeof entry);
      const int side = entry.width == 0 ? 256 : entry.width;
      sides.push_back(side);
      EXPECT_EQ(entry.height, entry.width);
      EXPECT_EQ(entry.bits, 32);
      SCOPED_TRACE(side);
      EXPECT_EQ(resource(file, kIcon, MAKEINTRESOURCEW(entry.id)).size(), entry.bytes);
    }
    EXPECT_THAT(sides, ::testing::ElementsAre(16, 24, 32, 48, 64, 128, 256));
  }
  ::FreeLibrary(file);
}

}  // namespace
}  // namespace tw::e2e
