// Start with Windows: reading and changing the current user's Run entry
// through the registry. What the entry holds and when it counts as on are
// core/autostart's rules.
#pragma once

#include "core/base/error/error.h"

namespace tw::win {

// Whether the Run key holds a non-empty "Tracewhirl" value, whoever wrote
// it; false when the key cannot be opened.
bool autostart_enabled();

// Writes the entry for this program's executable (on) or removes it (off;
// removing a missing entry succeeds). A registry failure is kIo with a
// translated text: error.autostart_open, error.autostart_write or
// error.autostart_delete with the system's code in decimal.
[[nodiscard]] Result<void> set_autostart(bool on);

}  // namespace tw::win
