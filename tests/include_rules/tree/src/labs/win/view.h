#include "labs/pet/pet.h"
#include "platform/window/window.h"
