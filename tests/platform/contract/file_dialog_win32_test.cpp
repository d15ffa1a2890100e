// The system's dialogs shown for real and cancelled as a person would,
// from another thread: each asks its question and answers none.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "platform/file_dialog/file_dialog.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;

// Presses Cancel in every dialog window of `thread`; true when it found one.
bool cancel_dialogs_of(DWORD thread) {
  bool found = false;
  ::EnumThreadWindows(
      thread,
      [](HWND w, LPARAM seen) -> BOOL {
        wchar_t cls[16] = {};
        ::GetClassNameW(w, cls, 16);
        if (std::wstring_view(cls) == L"#32770") {
          ::PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
          *reinterpret_cast<bool*>(seen) = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST(ContractFileDialogWin32, ACancelledDialogAnswersNone) {
  const FileDialogRequest requests[] = {
      {.kind = FileDialogKind::kOpen,
       .title = "Open",
       .filters = {{"Apps", {"exe", "lnk", "bat", "cmd"}}}},
      {.kind = FileDialogKind::kSave,
       .title = "Save",
       .filters = {{"JSON config", {"json"}}},
       .file_name = "tracewhirl-config.json"},
      {.kind = FileDialogKind::kFolder, .title = "Folder"},
  };
  for (const FileDialogRequest& request : requests) {
    SCOPED_TRACE(request.title);
    // Shared with the asking thread, which may outlive this case.
    struct Asked {
      FileDialogRequest request;
      std::atomic<DWORD> thread{0};
      std::atomic<bool> done{false};
      std::optional<std::string> answer = "not answered";
    };
    auto asked = std::make_shared<Asked>();
    asked->request = request;
    std::thread asking([asked] {
      asked->thread = ::GetCurrentThreadId();
      asked->answer = ask_file_dialog(asked->request);
      asked->done = true;
    });
    bool cancelled = false;
    for (auto waited = 0ms; !asked->done && waited < 30s; waited += 50ms) {
      std::this_thread::sleep_for(50ms);
      if (asked->thread != 0) cancelled = cancel_dialogs_of(asked->thread) || cancelled;
    }
    if (!asked->done) {
      // Left to the end of the process rather than waited for.
      asking.detach();
      FAIL() << "the dialog did not end";
    }
    asking.join();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(asked->answer, std::nullopt);
  }
}

}  // namespace
}  // namespace tw::platform
