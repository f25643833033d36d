cmake_minimum_required(VERSION 3.25)
# cmake -DFOLDER=Goals -DUSES="Steering;Records;..." -DLIBRARIES="tavrin_mailkit;..."
#       -DSOURCES=list.txt -DSTAMP=file -P CheckIncludes.cmake
# Fails when a source of Tavrin/FOLDER includes from a feature folder (or the portfolio
# library) that FOLDER's row in Tavrin/CMakeLists.txt does not name (a view may include from
# the design kit besides), from a kit beside Tavrin/ (QuillonKit, MailKit, PelorKit,
# HarniskRunApp) whose library the row does not link, and when the row names a folder that no
# source includes: the rows are the application's dependency graph, and a dependency that is
# not there keeps features apart that need not be. A kit's library stands in the row of the
# feature that is the application's one door to it; the others go through that feature.

include(${CMAKE_CURRENT_LIST_DIR}/IncludedFolders.cmake)

file(STRINGS ${SOURCES} _sources)
set(_faults "")
set(_included "")
foreach(_source ${_sources})
  set(_allowed ${FOLDER} ${USES})
  if(_source MATCHES "/Views/")
    list(APPEND _allowed DesignKit)
    file(STRINGS ${_source} _pool REGEX "runOnIoPool|common/(RunOnIoPool|IoPoolCall|IoThreadPool)\\.h")
    if(_pool)
      string(APPEND _faults "  ${_source}: a view reaches the I/O pool (await the slice or engine instead)\n")
    endif()
  endif()
  tavrin_included_kits(${_source} _used_kits)
  list(REMOVE_DUPLICATES _used_kits)
  foreach(_kit ${_used_kits})
    if(NOT _kit IN_LIST LIBRARIES)
      string(APPEND _faults "  ${_source}: an include from the kit of ${_kit}, which the row does not link "
                            "(reach the kit through the feature whose row links it)\n")
    endif()
  endforeach()
  tavrin_included_folders(${_source} _used_folders)
  list(APPEND _included ${_used_folders})
  foreach(_used ${_used_folders})
    if(NOT _used IN_LIST _allowed)
      string(APPEND _faults "  ${_source}: an include from ${_used} (the row does not name ${_used})\n")
    endif()
  endforeach()
endforeach()
foreach(_use ${USES})
  if(NOT _use IN_LIST _included)
    string(APPEND _faults "  the row names ${_use}, which no source of Tavrin/${FOLDER} includes\n")
  endif()
endforeach()
if(_faults)
  message(FATAL_ERROR "Tavrin/${FOLDER} does not keep to its row in Tavrin/CMakeLists.txt or to the views' rules:\n${_faults}")
endif()
file(TOUCH ${STAMP})
