cmake_minimum_required(VERSION 3.25)
# cmake -DFOLDER=AI -DALLOWED="AI;Records;..." -DSOURCES=list.txt -DSTAMP=file -P CheckIncludes.cmake
# Fails when a source of Tavrin/FOLDER includes from a feature folder (or the portfolio
# library) that FOLDER's row in Tavrin/CMakeLists.txt does not name.

file(STRINGS ${SOURCES} _sources)
set(_faults "")
foreach(_source ${_sources})
  file(STRINGS ${_source} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(Tavrin/[^/\"]+|portfolio-library)/")
  foreach(_include ${_includes})
    if(_include MATCHES "\"portfolio-library/")
      set(_used "portfolio-library")
    else()
      string(REGEX REPLACE ".*\"Tavrin/([^/\"]+)/.*" "\\1" _used "${_include}")
    endif()
    if(NOT _used IN_LIST ALLOWED)
      string(STRIP "${_include}" _include)
      string(APPEND _faults "  ${_source}: ${_include}\n")
    endif()
  endforeach()
endforeach()
if(_faults)
  message(FATAL_ERROR "Tavrin/${FOLDER} includes from folders its row in Tavrin/CMakeLists.txt "
                      "does not name:\n${_faults}")
endif()
file(TOUCH ${STAMP})
