# One static library per subsystem folder, sources gathered from the folder so
# that adding a file needs no edit here.
#
#   brastle_library(NAME brastle_io DEPS brastle_base ZLIB::ZLIB)
#
# Engine and game libraries never see SDL or POSIX headers: only the host
# library links SDL, and check_no_host_headers() fails the configure step when a
# source outside host/ includes one.
function(brastle_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  check_no_host_headers(${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

set(BRASTLE_FORBIDDEN_HEADERS
  "SDL" "unistd\\.h" "pthread\\.h" "sys/" "fcntl\\.h" "dirent\\.h" "dlfcn\\.h"
  "signal\\.h" "termios\\.h" "poll\\.h" "netinet/" "arpa/" "windows\\.h")

function(check_no_host_headers dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      foreach(h ${BRASTLE_FORBIDDEN_HEADERS})
        if(line MATCHES "[<\"]${h}")
          message(FATAL_ERROR "${f}: only host/ may include system headers: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Fails the configure step when a source in `dir` includes a project header
# from any folder but its own and those named in ARGN (e.g. "engine/base").
function(check_includes_only dir)
  set(allowed ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|game|tools|tests)/")
    foreach(line ${includes})
      string(REGEX REPLACE ".*\"([a-z]+/[a-z]+)/.*" "\\1" folder "${line}")
      file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${dir})
      if(NOT folder STREQUAL own AND NOT folder IN_LIST allowed)
        message(FATAL_ERROR "${f}: ${own} may not include ${folder}: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()
