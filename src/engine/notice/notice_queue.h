// The notice queue moved to core (every module raises notices); this name
// stays for engine code written before the move.
#pragma once

#include "core/shell/notice/notice_queue.h"
