#include "core/os/log/detail/file.h"
#include "detail/file.h"
