#include <memory>

#include "support/bench_desktop.h"

namespace tw::bench {

std::shared_ptr<void> open_bench_desktop() {
  return {};  // the system's
}

}  // namespace tw::bench
