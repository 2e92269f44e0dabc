# Checks one engine library's layering (run by the engine_layering_<name> tests):
#  1. its probe target, one source per engine folder it may not use, each including a header from there,
#     must fail with exactly those headers reported missing: the include folders really keep it out;
#  2. its sources may include third-party headers only from the packages it (or what it uses) links.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DLIBRARY=physics "-DFORBIDDEN=platform/ui/Button.h;..."
#       "-DHEADERS=box2d/;..." -P check-layering.cmake
set(problems)

if(FORBIDDEN)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_probe_${LIBRARY} -- -k 0
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(APPEND out "${err}")
  if(status EQUAL 0)
    list(APPEND problems "platform/${LIBRARY} can include every header it should not see")
  endif()
  foreach(header ${FORBIDDEN})
    string(FIND "${out}" "${header}: No such file" at)
    if(at EQUAL -1)
      string(REGEX MATCH "platform/([a-z]+)/" _ "${header}")
      list(APPEND problems "platform/${LIBRARY} can include ${header} (platform/${CMAKE_MATCH_1} is not among its dependencies)")
    endif()
  endforeach()
  # Nothing else may have broken the probes (a typo would pass the check above for the wrong reason).
  string(REGEX MATCHALL "error: [^\n]*" errors "${out}")
  foreach(error ${errors})
    if(NOT error MATCHES "No such file or directory")
      list(APPEND problems "probe failed for another reason: ${error}")
    endif()
  endforeach()
endif()

file(GLOB_RECURSE sources ${SOURCE_DIR}/platform/${LIBRARY}/*.cpp ${SOURCE_DIR}/platform/${LIBRARY}/*.h)
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^#include <")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include <([^>]+)>.*" "\\1" header "${line}")
    # Only headers of the packages we link are policed; the C++ and POSIX headers are everyone's.
    if(NOT header MATCHES "^(SDL|box2d/|sqlite3|curl/|nlohmann/|httplib|libnotify/|png\\.h|jpeglib|zlib)")
      continue()
    endif()
    set(ok FALSE)
    foreach(allowed ${HEADERS})
      string(FIND "${header}" "${allowed}" at)
      if(at EQUAL 0)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
      list(APPEND problems "${where} includes <${header}>, which platform/${LIBRARY} does not link")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "layering of platform/${LIBRARY}:\n  ${text}")
endif()
message(STATUS "platform/${LIBRARY}: layering holds")
