// Entry of the tracewhirl executable. Mode dispatch arrives with the host;
// until then it names itself.
#include <cstdio>

#include "core/version.h"

int main() {
  std::printf("%.*s %.*s\n", static_cast<int>(tw::kProgramName.size()), tw::kProgramName.data(),
              static_cast<int>(tw::kProgramVersion.size()), tw::kProgramVersion.data());
  return 0;
}
