// Its own module, a generated header and an outside header are fine.
#include "core/base/text.h"
#include "core/version.h"
#include "zlib.h"
#include "platform/window/window.h"
// #include "platform/window/window.h" (a comment, not an include)
#include "../../platform/window/window.h"
