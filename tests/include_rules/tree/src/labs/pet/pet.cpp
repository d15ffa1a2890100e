#include "core/base/clock.h"
#include "labs/pet/pet.h"
#include "platform/window/window.h"
#include "labs/win/view.h"
