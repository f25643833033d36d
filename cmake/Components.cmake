# One library target per component; one test executable per feature area.

# Precompiled Qt headers shared by the library and test targets.
set(TAVRIN_PCH_HEADERS <QtCore/QtCore>)

# tavrin_add_component(NAME [DIR dir] [EXCLUDE regex] LINKS targets...)
# Compiles every .cpp below DIR (default: the calling folder) into a static library.
function(tavrin_add_component name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "LINKS;PCH" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER _sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  else()
    target_precompile_headers(${name} PRIVATE ${TAVRIN_PCH_HEADERS})
  endif()
endfunction()

# tavrin_add_test_area(AREA [GUI] LINKS targets...)
# Builds tests/AREA/*.cpp into one executable and registers one CTest entry
# per test class (every TAVRIN_TEST(Class) line found in the sources).
function(tavrin_add_test_area area)
  cmake_parse_arguments(ARG "GUI" "" "LINKS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${area})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  set(_exe test_${area})
  string(REPLACE "/" "_" _exe ${_exe})
  add_executable(${_exe} ${_sources})
  target_link_libraries(${_exe} PRIVATE tavrin_test_support ${ARG_LINKS})
  target_precompile_headers(${_exe} REUSE_FROM tavrin_test_support)
  if(ARG_GUI)
    target_compile_definitions(${_exe} PRIVATE TAVRIN_TEST_GUI=1)
  endif()
  foreach(_file ${_sources})
    file(STRINGS ${_file} _lines REGEX "^TAVRIN_TEST\\([A-Za-z0-9_]+\\)")
    foreach(_line ${_lines})
      string(REGEX REPLACE "^TAVRIN_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" _class "${_line}")
      add_test(NAME ${area}.${_class} COMMAND ${_exe} ${_class})
      set_tests_properties(${area}.${_class} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVRIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};TAVRIN_BUILD_DIR=${PROJECT_BINARY_DIR}"
        TIMEOUT 300)
    endforeach()
  endforeach()
endfunction()
