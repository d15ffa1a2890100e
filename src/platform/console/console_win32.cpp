#include "platform/console/console.h"

#include <windows.h>
// After windows.h.
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

// The console's output code page before ours, put back at exit: the console
// is the parent's, and its later programs expect their own.
UINT g_previous_output_cp = 0;

void restore_output_code_page() {
  if (g_previous_output_cp != 0) (void)::SetConsoleOutputCP(g_previous_output_cp);
}

// A program of the GUI subsystem starts with standard streams only where
// its parent handed some over (a pipe, a file); the others go to the
// console now.
void bind_stream(std::FILE* stream, const char* device, const char* mode) {
  if (::_get_osfhandle(::_fileno(stream)) >= 0) return;
  (void)std::freopen(device, mode, stream);
}

}  // namespace

SysResult<void> attach_parent_console() {
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return detail::sys_fail_last();
  bind_stream(stdin, "CONIN$", "r");
  bind_stream(stdout, "CONOUT$", "w");
  bind_stream(stderr, "CONOUT$", "w");
  // Our texts are UTF-8.
  const UINT previous = ::GetConsoleOutputCP();
  if (previous != 0 && previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    g_previous_output_cp = previous;
    (void)std::atexit(restore_output_code_page);
  }
  return {};
}

}  // namespace tw::platform
