#include "core/base/clock.h"
#include "platform/detail/state.h"
#include "engine/state.h"
