#include "core/base/clock.h"
#include "win/start.h"
