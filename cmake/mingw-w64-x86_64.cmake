# Cross-builds x86-64 Windows programs with Debian's MinGW-w64 g++ (the posix
# thread model, so std::thread and std::mutex are there). Programs link the
# compiler's runtime statically and need only the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TW_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(TW_MINGW_CXX ${TW_MINGW_TRIPLE}-g++-posix)
find_program(TW_MINGW_CC ${TW_MINGW_TRIPLE}-gcc-posix)
if(NOT TW_MINGW_CXX OR NOT TW_MINGW_CC)
  message(FATAL_ERROR "The Windows build needs ${TW_MINGW_TRIPLE}-g++-posix: "
                      "install the package g++-mingw-w64-x86-64-posix (scripts/deps.sh does)")
endif()
set(CMAKE_C_COMPILER "${TW_MINGW_CC}")
set(CMAKE_CXX_COMPILER "${TW_MINGW_CXX}")
set(CMAKE_RC_COMPILER ${TW_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TW_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
