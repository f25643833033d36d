# tavrin_included_folders(source out)
# The folders of Tavrin/ (and "portfolio-library") that one source includes from, in the order of
# its includes, with repeats: the one reading of includes that the configure step's row check and
# the build's include check share.
function(tavrin_included_folders source out)
  file(STRINGS ${source} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(Tavrin/[^/\"]+|portfolio-library)/")
  set(_folders "")
  foreach(_include ${_includes})
    if(_include MATCHES "\"portfolio-library/")
      list(APPEND _folders "portfolio-library")
    else()
      string(REGEX REPLACE ".*\"Tavrin/([^/\"]+)/.*" "\\1" _used "${_include}")
      list(APPEND _folders ${_used})
    endif()
  endforeach()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()
