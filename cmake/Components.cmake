# One library target per component (and per feature folder of Tavrin/); one test executable
# per feature area; one precompiled header shared by the libraries and one by the tests.

# The headers most sources include, precompiled once per build and reused by every target
# whose compile definitions match. Kept narrow: a wide header costs every source to load it.
set(TAVRIN_PCH_HEADERS
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QRegularExpression> <QSet> <QString>
  <QStringList> <QDebug>
  <algorithm> <functional> <memory> <mutex> <optional> <stdexcept> <string> <utility> <vector>)

# With Ninja, automoc reruns only for the files it has seen before; a source added to an
# existing target would never get its .moc. When the list of sources changes, drop the
# automoc stamp so that the next build scans again.
function(tavrin_rerun_automoc_on_new_sources target sources)
  string(SHA1 _hash "${sources}")
  get_target_property(_binary ${target} BINARY_DIR)
  set(_record ${_binary}/${target}.sources.sha1)
  if(EXISTS ${_record})
    file(READ ${_record} _previous)
  else()
    set(_previous "")
  endif()
  if(NOT _previous STREQUAL _hash)
    file(REMOVE ${_binary}/${target}_autogen/timestamp)
    file(WRITE ${_record} ${_hash})
  endif()
endfunction()

# Automoc compiles the moc output of a target's headers in one extra source. When no header
# declares a meta-object that source is empty, and loading the precompiled header would be
# all its work. A header that gains one later still compiles there, only without the header.
function(tavrin_plain_moc_compilation target sources)
  set(_headers ${sources})
  list(FILTER _headers INCLUDE REGEX "\\.h$")
  foreach(_header ${_headers})
    file(STRINGS ${_header} _meta REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(_meta)
      return()
    endif()
  endforeach()
  get_target_property(_binary ${target} BINARY_DIR)
  set_source_files_properties(${_binary}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Every target's moc runs without the include path (cmake/moc-alone.in says why). Called once
# every folder is read, so that it reaches every target with automoc.
function(tavrin_moc_alone)
  get_target_property(_real Qt6::moc IMPORTED_LOCATION)
  if(NOT _real)
    get_target_property(_real Qt6::moc LOCATION)
  endif()
  set(TAVRIN_REAL_MOC ${_real})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-alone.in ${PROJECT_BINARY_DIR}/moc-alone
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE @ONLY)
  tavrin_moc_alone_below(${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/moc-alone)
endfunction()

function(tavrin_moc_alone_below directory moc)
  get_property(_targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_automoc ${_target} AUTOMOC)
    if(_automoc)
      set_target_properties(${_target} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
    endif()
  endforeach()
  get_property(_folders DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(_folder ${_folders})
    tavrin_moc_alone_below(${_folder} ${moc})
  endforeach()
endfunction()

# tavrin_add_pch_host(NAME [HEADERS headers...] LINKS targets...)
# A small library that only builds a precompiled header; targets with the same compile
# definitions take it over with tavrin_use_pch().
function(tavrin_add_pch_host name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${_stub})
    file(WRITE ${_stub} "// Compiles the shared precompiled header.\n")
  endif()
  add_library(${name} STATIC ${_stub})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${TAVRIN_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

function(tavrin_use_pch target host)
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# Sources of a target are compiled in unity batches when TAVRIN_UNITY is on, of TAVRIN_UNITY_BATCH
# sources unless a size is given. A source that cannot share a batch (clashing file-local names,
# macros) is listed in SKIP_UNITY.
function(tavrin_unity target)
  set(_batch ${TAVRIN_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(_batch ${ARGV1})
  endif()
  if(TAVRIN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
    # In a batch every source but the first is an included file, so GCC takes a class with a
    # member of a file-local type for a header's class that leaks that type.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# tavrin_add_component(NAME [WIDGETS] [DIR dir] [INCLUDE regex] [EXCLUDE regex] LINKS targets...)
# Compiles every .cpp below DIR (default: the calling folder) into a static library.
# WIDGETS: a Qt Widgets library with the widgets header.
function(tavrin_add_component name)
  cmake_parse_arguments(ARG "WIDGETS" "DIR;INCLUDE;EXCLUDE" "LINKS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  if(ARG_INCLUDE)
    list(FILTER _sources INCLUDE REGEX "${ARG_INCLUDE}")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER _sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  list(FILTER _sources INCLUDE REGEX "\\.(cpp|h)$")
  set(_compiled ${_sources})
  list(FILTER _compiled INCLUDE REGEX "\\.cpp$")
  if(NOT _compiled)
    # A component whose first code is still to come.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  # QtKeychain's package defines its target once per folder scope: a component below Tavrin/
  # finds it in its own folder, which Tavrin/'s own lookup does not see.
  if("Qt6Keychain::Qt6Keychain" IN_LIST ARG_LINKS AND NOT TARGET Qt6Keychain::Qt6Keychain)
    find_package(Qt6Keychain REQUIRED)
  endif()
  add_library(${name} STATIC ${_sources})
  tavrin_rerun_automoc_on_new_sources(${name} "${_sources}")
  tavrin_plain_moc_compilation(${name} "${_sources}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    tavrin_use_pch(${name} tavrin_widgets_pch)
  else()
    tavrin_use_pch(${name} tavrin_pch)
  endif()
  tavrin_unity(${name})
endfunction()

# The time a test class may run before CTest ends it: a guard against one that hangs, not a
# measure (each waits for its own events). A sanitizer's build runs the flows several times slower.
# Qt Test's own watchdog ends a single test function (with its stack) after 5 minutes unless told
# otherwise; in a sanitizer's build a function gets the same longer room, still ending before CTest
# so that the stack is shown.
if(TAVRIN_SANITIZERS)
  set(TAVRIN_TEST_TIMEOUT 900)
  set(TAVRIN_TEST_FUNCTION_TIMEOUT 840)
else()
  set(TAVRIN_TEST_TIMEOUT 300)
  set(TAVRIN_TEST_FUNCTION_TIMEOUT 300)
endif()

# tavrin_add_test_area([GUI] [XVFB] LINKS targets... [DEPENDS targets...] [DEFINITIONS defs...])
# Called from a CMakeLists.txt below tests/: the .cpp files of that folder (and of its subfolders
# without a CMakeLists.txt of their own) join the one test executable of their feature area,
# tests/<component> or tests/Tavrin/<feature>, named test_<area>; each test class (every
# TAVRIN_TEST(Class) line) is one CTest entry, <folder>.<Class>, so that the classes run in
# parallel and a failing one is named.
# GUI: the folder's tests make widgets, and its classes run in a QApplication (offscreen).
# XVFB (with GUI): its classes start an X display of their own (Xvfb) before the application
# and show their windows there as real X11 windows, for tests that click like a user (xdotool).
# LINKS: what the folder's tests need; DEPENDS: programs they start; DEFINITIONS: compile
# definitions, which hold for the whole executable.
# Tests find the source and build folders through the environment, so that no absolute path
# reaches a compile command and a second checkout hits the compiler cache.
function(tavrin_add_test_area)
  cmake_parse_arguments(ARG "GUI;XVFB" "" "LINKS;DEPENDS;DEFINITIONS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/tests ${_dir})
  string(REPLACE "/" ";" _parts ${_folder})
  list(GET _parts 0 _area)
  list(LENGTH _parts _depth)
  if(_area STREQUAL "Tavrin" AND _depth GREATER 1)
    list(GET _parts 1 _feature)
    set(_area Tavrin/${_feature})
  endif()
  string(REGEX REPLACE "[/-]" "_" _exe "test_${_area}")
  string(REGEX REPLACE "[/-]" "_" _label "${_folder}")
  if(NOT TARGET ${_exe})
    add_executable(${_exe})
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/${_area})
    target_link_libraries(${_exe} PRIVATE tavrin_test_support)
    set_property(GLOBAL APPEND PROPERTY TAVRIN_TEST_EXECUTABLES ${_exe})
  endif()

  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  # A subfolder with a CMakeLists.txt of its own says what its tests need itself.
  file(GLOB_RECURSE _nested CONFIGURE_DEPENDS ${_dir}/*/CMakeLists.txt)
  foreach(_sub ${_nested})
    get_filename_component(_subdir ${_sub} DIRECTORY)
    list(FILTER _sources EXCLUDE REGEX "^${_subdir}/")
  endforeach()
  target_sources(${_exe} PRIVATE ${_sources})
  set_property(TARGET ${_exe} APPEND PROPERTY TAVRIN_TEST_SOURCES ${_sources})
  target_link_libraries(${_exe} PRIVATE ${ARG_LINKS})
  if(ARG_DEPENDS)
    add_dependencies(${_exe} ${ARG_DEPENDS})
  endif()
  if(ARG_DEFINITIONS)
    target_compile_definitions(${_exe} PRIVATE ${ARG_DEFINITIONS})
  endif()

  # How the shared main starts a class of this folder (support/TestMain.cpp).
  set(_application core)
  if(ARG_GUI)
    set_property(TARGET ${_exe} PROPERTY TAVRIN_TEST_GUI ON)
    set(_application gui)
    if(ARG_XVFB)
      set(_application xvfb)
    endif()
  endif()
  set(_env
    "QT_QPA_PLATFORM=offscreen"
    "TAVRIN_TEST_APPLICATION=${_application}"
    "TAVRIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "TAVRIN_BUILD_DIR=${PROJECT_BINARY_DIR}"
    "TAVRIN_TEST_TIMEOUT=${TAVRIN_TEST_TIMEOUT}"
    "QTEST_FUNCTION_TIMEOUT=${TAVRIN_TEST_FUNCTION_TIMEOUT}000")
  foreach(_file ${_sources})
    file(STRINGS ${_file} _lines REGEX "^TAVRIN_TEST\\([A-Za-z0-9_]+\\)")
    foreach(_line ${_lines})
      string(REGEX REPLACE "^TAVRIN_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" _class "${_line}")
      add_test(NAME ${_label}.${_class} COMMAND ${_exe} ${_class})
      # Labelled core, gui (offscreen) or xvfb (a display of its own), so that a run can pick
      # the tests without a display.
      set(_labels ${_application})
      # Tests that measure time or load are labelled "load" (tests/load-sensitive-tests.txt).
      get_property(_load GLOBAL PROPERTY TAVRIN_LOAD_SENSITIVE_TESTS)
      if(${_label}.${_class} IN_LIST _load)
        list(APPEND _labels load)
        set_property(GLOBAL APPEND PROPERTY TAVRIN_LOAD_SENSITIVE_FOUND ${_label}.${_class})
      endif()
      set_tests_properties(${_label}.${_class} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${TAVRIN_TEST_TIMEOUT} LABELS "${_labels}")
      tavrin_cost_of_long_test(${_label}.${_class})
    endforeach()
  endforeach()
endfunction()

# The longest tests start first: one named in tests/long-tests.txt costs its seconds there. Called
# in the folder that adds the test.
function(tavrin_cost_of_long_test test)
  get_property(_long GLOBAL PROPERTY TAVRIN_LONG_TESTS)
  string(REPLACE "." "\\." _pattern "${test}")
  list(FILTER _long INCLUDE REGEX "^${_pattern}=")
  if(_long)
    string(REGEX REPLACE ".*=" "" _seconds "${_long}")
    set_tests_properties(${test} PROPERTIES COST ${_seconds})
    set_property(GLOBAL APPEND PROPERTY TAVRIN_LONG_FOUND ${test})
  endif()
endfunction()

# Called once every test folder is read: the main, precompiled header and unity batches of each
# test executable, which depend on whether any of its folders makes widgets.
function(tavrin_finish_test_areas)
  get_property(_executables GLOBAL PROPERTY TAVRIN_TEST_EXECUTABLES)
  foreach(_exe ${_executables})
    get_target_property(_sources ${_exe} TAVRIN_TEST_SOURCES)
    tavrin_rerun_automoc_on_new_sources(${_exe} "${_sources}")
    tavrin_plain_moc_compilation(${_exe} "${_sources}")
    get_target_property(_gui ${_exe} TAVRIN_TEST_GUI)
    if(_gui)
      # Widgets change the Qt definitions (Qt Test's own header reads them): executables with
      # widgets share a header of their own.
      target_link_libraries(${_exe} PRIVATE Qt6::Widgets tavrin_test_main_gui)
      tavrin_use_pch(${_exe} tavrin_test_gui_pch)
    else()
      target_link_libraries(${_exe} PRIVATE tavrin_test_main)
      tavrin_use_pch(${_exe} tavrin_test_pch)
    endif()
    # Test files share batches of TAVRIN_TEST_UNITY_BATCH, larger than the libraries': file-local
    # helpers therefore need names that no other file of the same executable uses.
    tavrin_unity(${_exe} ${TAVRIN_TEST_UNITY_BATCH})
  endforeach()
endfunction()

# tavrin_add_feature(Folder [WIDGETS] USES folders... LINKS targets... VIEW_LINKS targets...)
# The library of one feature folder of Tavrin/, linked to the libraries of the folders it
# uses. Two kinds of folder:
# - an ordinary feature: tavrin_folder holds everything but Views/ and stays Qt Core (testable
#   headless); when Views/ holds sources, they become a second library, tavrin_folder_views,
#   a Qt Widgets library linked to tavrin_folder, the design kit and the views libraries of
#   the used folders (and VIEW_LINKS). Views may include from Tavrin/DesignKit besides the row's
#   folders.
# - WIDGETS: the whole folder is one Qt Widgets library (the design kit, the application).
# Widgets libraries share the widgets header.
# A build step fails when a source includes "Tavrin/X/..." or "portfolio-library/..." from a
# folder outside USES, or from a kit beside Tavrin/ whose library LINKS and VIEW_LINKS do not
# name, and when USES names a folder that no source includes. A folder still to
# come is an empty library, so that its row can stand before its code.
function(tavrin_add_feature folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "USES;LINKS;VIEW_LINKS" ${ARGN})
  string(TOLOWER "tavrin_${folder}" _target)
  set(_links tavrin_common QCoro6::Core ${ARG_LINKS})
  set(_view_links "")
  foreach(_use ${ARG_USES})
    if(_use STREQUAL "portfolio-library")
      list(APPEND _links tavrin_portfolio)
    else()
      string(TOLOWER "tavrin_${_use}" _used)
      if(NOT TARGET ${_used})
        message(FATAL_ERROR "Tavrin/${folder} uses ${_use}, which has no row above it")
      endif()
      list(APPEND _links ${_used})
      if(TARGET ${_used}_views)
        list(APPEND _view_links ${_used}_views)
      endif()
    endif()
  endforeach()
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(ARG_WIDGETS)
    tavrin_add_component(${_target} WIDGETS DIR ${_dir} EXCLUDE "/main\\.cpp$" LINKS ${_links} ${_view_links})
    tavrin_check_includes(${folder} "${ARG_USES}" "${ARG_LINKS}" ${_target})
    return()
  endif()
  tavrin_add_component(${_target} DIR ${_dir} EXCLUDE "/Views/|/main\\.cpp$" LINKS ${_links})

  file(GLOB_RECURSE _views CONFIGURE_DEPENDS ${_dir}/Views/*.cpp)
  if(_views)
    tavrin_add_component(${_target}_views WIDGETS DIR ${_dir}/Views
                         LINKS ${_target} tavrin_designkit ${_view_links} ${ARG_VIEW_LINKS})
    tavrin_check_includes(${folder} "${ARG_USES}" "${ARG_LINKS};${ARG_VIEW_LINKS}" ${_target} ${_target}_views)
  else()
    tavrin_check_includes(${folder} "${ARG_USES}" "${ARG_LINKS}" ${_target})
  endif()
endfunction()

# tavrin_check_includes(folder uses links targets...)
# The build step, before the folder's libraries, that refuses an include from a folder outside
# the row's `uses` (views may include the design kit besides), one from a kit whose library is
# not among the row's `links`, and a folder of the list that no source of the folder includes
# (cmake/CheckIncludes.cmake).
function(tavrin_check_includes folder uses links)
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  # A folder still to come has nothing to check yet.
  if(NOT _sources)
    return()
  endif()
  string(TOLOWER "tavrin_${folder}" _name)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${_name}.include-check.txt)
  string(REPLACE ";" "\n" _lines "${_sources}")
  file(CONFIGURE OUTPUT ${_list} CONTENT "${_lines}\n")
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${_name}.include-check.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DUSES=${uses}" "-DLIBRARIES=${links}" -DSOURCES=${_list}
            -DSTAMP=${_stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${_sources} ${_list} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
            ${PROJECT_SOURCE_DIR}/cmake/IncludedFolders.cmake
    COMMENT "Checking the includes of Tavrin/${folder}"
    VERBATIM)
  add_custom_target(${_name}_include_check DEPENDS ${_stamp})
  foreach(_target ${ARGN})
    get_target_property(_type ${_target} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${_target} ${_name}_include_check)
    endif()
  endforeach()
endfunction()
