/*
 * Reads a spawned thread's description back from Windows and expects the whole name, non-ASCII
 * character included, as UTF-16.
 */
#include <windows.h>

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "support/expected_matchers.h"

namespace tw {
namespace {

using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);

TEST(NamedThread, GivesWindowsTheFullName) {
  // Looked up at run time, since older Windows versions lack this function and a direct import
  // would stop the program from loading.
  const auto get = reinterpret_cast<GetDescription>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
  if (get == nullptr) GTEST_SKIP() << "this system has no thread descriptions";
  std::wstring system_name;
  auto thread = spawn_named_thread("tracewhirl-stats-键", [&] {
    wchar_t* text = nullptr;
    if (SUCCEEDED(get(::GetCurrentThread(), &text))) system_name = text;
    ::LocalFree(text);
  });
  ASSERT_THAT(thread, testing::IsOk());
  thread->join();
  EXPECT_EQ(system_name, L"tracewhirl-stats-\u952e");
}

}  // namespace
}  // namespace tw
