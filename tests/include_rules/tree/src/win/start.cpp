#include "engine/state.h"
#include "labs/win/view.h"
#include "platform/window/window.h"
#include "platform/detail/state.h"
