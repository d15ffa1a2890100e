/*
 * Gives the calling pthread its name, first cut to the length Linux accepts.
 */
#include <pthread.h>

#include <string>

#include "core/os/thread/detail/system_name.h"
#include "core/os/thread/named_thread.h"

namespace tw::detail {

void set_system_thread_name(std::string_view name) {
  // The copy adds the terminating null that a string_view may lack.
  const std::string short_name(system_thread_name(name));
  ::pthread_setname_np(::pthread_self(), short_name.c_str());
}

}  // namespace tw::detail
