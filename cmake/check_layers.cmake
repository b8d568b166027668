# Fails when a source file includes a header from a folder above its own.
# Run as: cmake -DSOURCE_DIR=<repository> -P cmake/check_layers.cmake
# Each folder lists the folders it may include, besides itself; anything not
# listed is an upward or sideways arrow.
set(allowed_bytes "platform")
set(allowed_platform "")
# The system folders hold the two implementations of platform headers.
set(allowed_platform/posix "platform")
set(allowed_platform/win32 "platform")
set(allowed_time "")
set(allowed_audio "bytes;time;platform")
set(allowed_omf/container "bytes;platform")
set(allowed_omf/objects "bytes;time;platform;omf/container")
set(allowed_omf/toolkit "bytes;time;platform;omf/container;omf/objects")
set(allowed_model "bytes;time;audio;platform")
set(allowed_adl "bytes;time;audio;platform;model")
set(allowed_omf_import "bytes;time;audio;platform;model;omf/toolkit")
set(allowed_omf_export "bytes;time;audio;platform;model;omf/toolkit")
set(allowed_plugin "bytes;time;audio;platform;model;adl;omf/toolkit;omf_import;omf_export")
# The stand-in is a program of its own system: its *_win32/*_posix files
# use the platform's system helpers too.
set(allowed_host "bytes;time;audio;platform;platform/posix;platform/win32;model;adl;omf/toolkit;omf_import;omf_export;plugin")
set(folders bytes platform platform/posix platform/win32 time audio omf/container omf/objects omf/toolkit model adl omf_import omf_export plugin host)

set(failures "")
foreach(folder ${folders})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    # System-specific headers and tests for the system stay in platform/ and
    # the host stand-in.
    if(NOT folder MATCHES "^(platform|host)")
      file(STRINGS ${source} system_lines REGEX
           "^#include <(windows|winver|objbase|unistd|dlfcn|link|fcntl|termios|poll|pthread|dirent)\\.h>|^#include <sys/|_WIN32|__linux__")
      foreach(line ${system_lines})
        file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
        list(APPEND failures "${where}: \"${line}\" belongs in platform/")
      endforeach()
    endif()
    file(STRINGS ${source} includes REGEX "^#include \"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      get_filename_component(header_folder "${header}" DIRECTORY)
      if(header_folder STREQUAL "" OR header_folder STREQUAL folder)
        continue()
      endif()
      list(FIND allowed_${folder} "${header_folder}" found)
      if(found EQUAL -1)
        file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
        list(APPEND failures "${where} includes ${header} (${folder} may include only: ${allowed_${folder}})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes that point up or sideways:\n${text}")
endif()
message(STATUS "Every include points down.")
