// What both systems' running programs share: waits on their output.
#include "program_run.h"

namespace tw::e2e {

bool RunningProgram::wait_for_output(std::string_view text) {
  return read_until([text](const std::string& out) { return out.find(text) != std::string::npos; });
}

bool RunningProgram::wait_for_line(std::string_view start) {
  return read_until([start](const std::string& out) {
    for (std::size_t at = 0; (at = out.find(start, at)) != std::string::npos; ++at) {
      if ((at == 0 || out[at - 1] == '\n') && out.find('\n', at) != std::string::npos) return true;
    }
    return false;
  });
}

}  // namespace tw::e2e
