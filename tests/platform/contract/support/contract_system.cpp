/*
 * Joins the stem, the process id and a counter, as in "stem-4120-0"; the counter is atomic, so
 * concurrent calls get different names.
 */
#include "platform/contract/support/contract_system.h"

#include <atomic>

#include "platform/process/process.h"

namespace tw::platform::contract {

std::string unique_name(std::string_view stem) {
  static std::atomic<int> next{0};
  return std::string(stem) + "-" + std::to_string(current_process_id()) + "-" +
         std::to_string(next++);
}

}  // namespace tw::platform::contract
