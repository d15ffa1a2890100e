#include "platform/toast/toast.h"

#include <fmt/format.h>

namespace tw::platform {

Error hresult_error(std::uint32_t hr, std::string_view what, ErrorCode code) {
  return Error(code, fmt::format("{} (HRESULT 0x{:08X})", what, hr));
}

}  // namespace tw::platform
