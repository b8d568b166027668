# Fails when the Windows module exports anything but `plugin`, or imports a
# DLL that is not part of Windows (a runtime the build should have linked in).
# Run as: cmake -DOBJDUMP=<objdump> -DMODULE=<TovakOMF.dll> -P cmake/check_dll_exports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed (${result})")
endif()

# The export names are listed under "[Ordinal/Name Pointer] Table" as
# "[   0] name", one per line, up to the next blank line.
string(REPLACE "\n" ";" lines "${dump}")
set(exports "")
set(imports "")
set(inNames FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(inNames TRUE)
  elseif(inNames AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  elseif(inNames)
    set(inNames FALSE)
  endif()
  if(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND imports "${dll}")
  endif()
endforeach()

if(NOT exports STREQUAL "plugin")
  message(FATAL_ERROR "${MODULE} must export exactly `plugin`; it exports: ${exports}")
endif()
set(system kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll ole32.dll oleaut32.dll version.dll
    advapi32.dll bcrypt.dll shell32.dll shlwapi.dll msvcrt.dll ucrtbase.dll)
foreach(dll IN LISTS imports)
  list(FIND system "${dll}" found)
  if(found EQUAL -1 AND NOT dll MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${MODULE} imports ${dll}, which is not a system DLL (imports: ${imports})")
  endif()
endforeach()
message(STATUS "${MODULE} exports only `plugin` and imports only system DLLs: ${imports}")
