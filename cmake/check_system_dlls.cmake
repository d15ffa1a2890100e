# cmake -DOBJDUMP=<objdump> -DFILES=<exe;…> -P cmake/check_system_dlls.cmake
#
# Fails, naming the program and the DLL, when a Windows program imports a
# DLL that Windows itself does not ship: everything else is linked in.
cmake_minimum_required(VERSION 3.25)

# The system's own DLLs the programs may use, in lower case.
set(system_dlls
    advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll dbghelp.dll
    dwmapi.dll dwrite.dll dxva2.dll gdi32.dll gdiplus.dll imm32.dll iphlpapi.dll kernel32.dll msvcrt.dll
    ntdll.dll ole32.dll oleaut32.dll powrprof.dll psapi.dll rpcrt4.dll secur32.dll setupapi.dll
    shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll
    windowscodecs.dll winhttp.dll winmm.dll ws2_32.dll wtsapi32.dll)

set(faults "")
foreach(file IN LISTS FILES)
  execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(APPEND faults "${file}: ${OBJDUMP} failed\n")
    continue()
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
  if(NOT names)
    string(APPEND faults "${file}: no imported DLLs listed\n")
  endif()
  foreach(entry IN LISTS names)
    string(REGEX REPLACE "^DLL Name: " "" dll "${entry}")
    string(TOLOWER "${dll}" lower)
    if(NOT lower IN_LIST system_dlls AND NOT lower MATCHES "^api-ms-win-")
      string(APPEND faults "${file}: imports ${dll}, which Windows does not ship\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
