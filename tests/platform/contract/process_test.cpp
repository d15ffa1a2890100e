/*
 * Checks what the process layer reports about this very process, about id 0 and about the
 * session's environment. The own id is the key to most of it: path, elevation and snapshot entry
 * are looked up by id and compared with what the calls for the current process say, so the two
 * routes must agree.
 */
#include "platform/process/process.h"

#include <algorithm>
#include <cctype>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/text/utf16.h"

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOkAnd;

// Cuts after the last separator of either kind: "C:\a/b.exe" gives "b.exe", and a name without a
// separator comes back whole.
std::string file_name_of(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TEST(ContractProcess, TheOwnProcessIsKnownByItsIdPathAndElevation) {
  contract::Desktop desktop;
  const std::uint32_t pid = current_process_id();
  EXPECT_NE(pid, 0u);
  EXPECT_TRUE(process_running(pid));
  const std::string exe = current_exe_path();
  EXPECT_THAT(file_name_of(exe), ::testing::EndsWith(".exe"));
  EXPECT_THAT(process_image_path(pid), IsOkAnd(exe));
  EXPECT_THAT(process_elevated(pid), IsOkAnd(own_process_elevated()));
  EXPECT_EQ(own_process_elevated(), own_process_elevated());

  const auto snapshot = process_snapshot();
  // Searches by the pid member; the assertion after it must stop the test before the end iterator
  // is read.
  const auto own = std::ranges::find(snapshot, pid, &ProcessEntry::pid);
  ASSERT_NE(own, snapshot.end());
  // The snapshot holds the bare file name, not the path.
  EXPECT_EQ(own->exe_file, file_name_of(exe));
}

TEST(ContractProcess, NoProcessHasIdZero) {
  contract::Desktop desktop;
  EXPECT_FALSE(process_running(0));
  EXPECT_THAT(process_image_path(0), HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(process_elevated(0), HasCode(ErrorCode::kNotFound));
}

TEST(ContractProcess, TheSessionsLanguagesAndAnUnsetVariable) {
  contract::Desktop desktop;
  const auto languages = preferred_ui_languages();
  ASSERT_FALSE(languages.empty());
  // BCP 47 tags: letters, digits and hyphens, starting with a language.
  for (const auto& tag : languages) {
    EXPECT_GE(tag.size(), 2u) << tag;
    EXPECT_TRUE(std::ranges::all_of(tag, [](char c) {
      // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    })) << tag;
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(tag.front()))) << tag;
  }
  EXPECT_EQ(environment_variable("TRACEWHIRL_CONTRACT_UNSET_VARIABLE"), std::nullopt);
}

// Through the system's size query: too small a buffer gets the size it
// needs.
std::string expanded(std::string_view text) {
  const std::u16string wide = to_utf16(text);
  // One unit has no room for text and terminator, so the first call only yields the size.
  std::u16string small(1, u'x');
  const std::uint32_t need = expand_environment_strings(wide, small);
  EXPECT_GT(need, 1u);
  std::u16string buffer(need, u'\0');
  EXPECT_EQ(expand_environment_strings(wide, buffer), need);
  // The size counts the terminator, so the text is cut at the first NUL before it is converted.
  return to_utf8(std::u16string_view(buffer).substr(0, buffer.find(u'\0')));
}

TEST(ContractProcess, EnvironmentReferencesOfSetVariablesAreExpandedAndOthersKept) {
  contract::Desktop desktop;
  const auto root = environment_variable("SystemRoot");
  // If SystemRoot is not set, the reference has to stay as written.
  EXPECT_EQ(expanded("%SystemRoot%\\x"), root ? *root + "\\x" : "%SystemRoot%\\x");
  // Neither the unknown name nor the single percent sign at the end may be altered.
  EXPECT_EQ(expanded("a %TRACEWHIRL_CONTRACT_UNSET_VARIABLE% b 100%"),
            "a %TRACEWHIRL_CONTRACT_UNSET_VARIABLE% b 100%");
}

}  // namespace
}  // namespace tw::platform
