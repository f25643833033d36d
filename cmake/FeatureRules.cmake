include(${CMAKE_CURRENT_LIST_DIR}/IncludedFolders.cmake)

# The rules the configure step holds over the rows of TAVRIN_FEATURES (Tavrin/CMakeLists.txt).
#
# tavrin_check_feature_chains(MAX n BASE folders... ASSEMBLY folders... FOLDERS folders...)
# The longest chain of features that depend on each other, the floors a change below may have to
# climb: printed at each run, and a fatal error naming every chain longer than MAX folders. The
# BASE folders (the layers every feature may use) and the ASSEMBLY (the application that
# assembles them) are left out. A base row may name only base folders: one that named a feature
# would hide every chain that climbs through it, so that is a fatal error too. Reads the row's
# uses from _uses_<folder> in the caller's scope.
function(tavrin_check_feature_chains)
  cmake_parse_arguments(ARG "" "MAX" "BASE;ASSEMBLY;FOLDERS" ${ARGN})
  set(_lifted "")
  foreach(_folder ${ARG_BASE})
    foreach(_use ${_uses_${_folder}})
      if(_use IN_LIST ARG_FOLDERS AND NOT _use IN_LIST ARG_BASE)
        string(APPEND _lifted "  the base row ${_folder} names the feature ${_use}\n")
      endif()
    endforeach()
  endforeach()
  if(_lifted)
    message(FATAL_ERROR
      "A base row of TAVRIN_FEATURES may name only base folders:\n${_lifted}"
      "Move what the base folder needs of the feature below it (Tavrin/ReadModel), or make the folder a "
      "feature row (docs/architecture.md).")
  endif()
  list(APPEND ARG_BASE ${ARG_ASSEMBLY})
  set(_features "")
  foreach(_folder ${ARG_FOLDERS})
    if(_folder IN_LIST ARG_BASE)
      continue()
    endif()
    # Rows stand in dependency order, so every use is measured before its user.
    set(_depth_${_folder} 1)
    set(_chain_${_folder} ${_folder})
    foreach(_use ${_uses_${_folder}})
      if(DEFINED _depth_${_use} AND _depth_${_use} GREATER_EQUAL _depth_${_folder})
        math(EXPR _depth_${_folder} "${_depth_${_use}} + 1")
        set(_chain_${_folder} "${_folder} → ${_chain_${_use}}")
      endif()
    endforeach()
    list(APPEND _features ${_folder})
  endforeach()
  set(_top "")
  set(_long "")
  foreach(_folder ${_features})
    if(NOT _top OR _depth_${_folder} GREATER _depth_${_top})
      set(_top ${_folder})
    endif()
    if(_depth_${_folder} GREATER ARG_MAX)
      string(APPEND _long "  ${_chain_${_folder}}\n")
    endif()
  endforeach()
  message(NOTICE "Longest feature chain (${_depth_${_top}} folders, at most ${ARG_MAX}): ${_chain_${_top}}")
  if(_long)
    message(FATAL_ERROR
      "These chains of features are longer than ${ARG_MAX} folders (the base rows left out):\n${_long}"
      "Let the upper feature read the lower one's records through Tavrin/ReadModel, or call it through a "
      "registry port, instead of naming it in its row (docs/read-model.md).")
  endif()
endfunction()

# tavrin_unused_row_folders(folder uses out)
# The folders a row names that no source of Tavrin/<folder>
# includes, one line each, appended to `out`. The build's include check refuses them too, but
# only once it runs; here the row is named before anything is built.
function(tavrin_unused_row_folders folder uses out)
  file(GLOB_RECURSE _sources ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  # A folder still to come has nothing to include yet.
  if(NOT _sources)
    return()
  endif()
  set(_included "")
  foreach(_source ${_sources})
    tavrin_included_folders(${_source} _used)
    list(APPEND _included ${_used})
  endforeach()
  set(_lines "${${out}}")
  foreach(_use ${uses})
    if(NOT _use IN_LIST _included)
      string(APPEND _lines "  Tavrin/${folder} names ${_use}, which none of its sources includes\n")
    endif()
  endforeach()
  set(${out} "${_lines}" PARENT_SCOPE)
endfunction()
