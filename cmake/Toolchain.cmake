# Compiler cache, linker, build types, warnings and sanitizers shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A second checkout of the same commit reuses the cache: paths are made relative
  # to the source folder, and precompiled headers are accepted by ccache.
  set(_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
# clang stamps a precompiled header with the times of the headers it read, so each build's
# header differs and ccache misses every source that loads it; unstamped, a rebuilt header is
# the same file.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()
# A program loads only the shared libraries it calls: a test executable that links a feature
# whose views use the web engine does not load the web engine in each of its test processes.
add_link_options(LINKER:--as-needed)

# "Dev" is what `make test` and `make run` build: cheap to compile, asserts (assert and
# Q_ASSERT) on, no debug info. Qt defines QT_NO_DEBUG for every configuration but Debug.
# project() has already put an empty entry for an unknown build type into the cache, so an
# empty entry is replaced rather than kept.
if(NOT CMAKE_CXX_FLAGS_DEV)
  set(CMAKE_CXX_FLAGS_DEV "-O1 -UQT_NO_DEBUG" CACHE STRING "Flags of the Dev build type" FORCE)
endif()
set(CMAKE_EXE_LINKER_FLAGS_DEV "" CACHE STRING "")
set(CMAKE_STATIC_LINKER_FLAGS_DEV "" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS_DEV "" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS_DEV "" CACHE STRING "")
mark_as_advanced(CMAKE_CXX_FLAGS_DEV CMAKE_EXE_LINKER_FLAGS_DEV CMAKE_STATIC_LINKER_FLAGS_DEV
                 CMAKE_SHARED_LINKER_FLAGS_DEV CMAKE_MODULE_LINKER_FLAGS_DEV)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Dev CACHE STRING "Dev, Release, RelWithDebInfo or Debug" FORCE)
endif()

# Qt's implicit conversions between text, bytes and addresses are spelt out, and Qt's
# lower-case keywords (signals, slots, emit) are left to the language.
add_compile_definitions(QT_RESTRICTED_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
                        QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Winvalid-pch)
option(TAVRIN_WERROR "Treat warnings as errors" OFF)
if(TAVRIN_WERROR)
  add_compile_options(-Werror)
endif()

# Sanitizers for the whole build, e.g. "address;undefined" or "thread".
set(TAVRIN_SANITIZERS "" CACHE STRING "Sanitizers to build with (address, undefined, thread)")
if(TAVRIN_SANITIZERS)
  list(JOIN TAVRIN_SANITIZERS "," _sanitizers)
  add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_sanitizers})
endif()

# Under UBSan every program links cmake/UbsanReportPath.cpp (it says why), so that a child's UBSan
# report lands where its other sanitizer reports do; called once all targets are made.
function(tavrin_ubsan_reports_in_every_program)
  if(NOT "undefined" IN_LIST TAVRIN_SANITIZERS)
    return()
  endif()
  add_library(tavrin_ubsan_report_path OBJECT ${PROJECT_SOURCE_DIR}/cmake/UbsanReportPath.cpp)
  target_link_libraries(tavrin_ubsan_report_path PUBLIC ${CMAKE_DL_LIBS})
  set(_folders ${PROJECT_SOURCE_DIR})
  while(_folders)
    list(POP_FRONT _folders _folder)
    get_property(_below DIRECTORY ${_folder} PROPERTY SUBDIRECTORIES)
    list(APPEND _folders ${_below})
    get_property(_targets DIRECTORY ${_folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target ${_targets})
      get_target_property(_type ${_target} TYPE)
      if(_type STREQUAL "EXECUTABLE")
        target_link_libraries(${_target} PRIVATE tavrin_ubsan_report_path)
      endif()
    endforeach()
  endwhile()
endfunction()

# libFuzzer targets (fuzz/): everything is built for coverage-guided fuzzing under AddressSanitizer
# and UBSan, which only clang offers. Off by default; scripts/run-fuzzers configures its own folder.
option(TAVRIN_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(TAVRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRIN_FUZZ needs clang: configure with CXX=clang++")
  endif()
  # UBSan's function-type check is left out: clang 14 cannot assemble the prologue data it
  # puts before a coroutine's split parts ("Cannot represent a difference across sections"),
  # and the libraries under the fuzzers hold the store's coroutines.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Batched unity builds: each batch parses the shared headers once, and instantiates and emits
# the templates and inline functions of Qt and the standard library once, which is most of a
# batch's work. Sixteen sources a batch take about 30 % less processor time than two batches of
# eight (measured on the kit's library and on a test executable), which a fresh machine with two
# cores pays in full. Larger batches save less and cost every edit more (cold, user + system, on
# the kit's 172 sources: 76 s at 16, 67 s at 32, 58 s at 64; one changed file recompiles its batch:
# 2.4 s, 6.9 s and 15 s there, and the heaviest batches of 64 took a minute on a busy machine):
# 32 is the middle.
option(TAVRIN_UNITY "Compile sources in unity batches" ON)
set(TAVRIN_UNITY_BATCH 32 CACHE STRING "Sources per unity batch")
# Test files share still more of their work (Qt Test's templates, the fixtures' headers): 64 a
# batch take less than half the processor time of 16 (cold, on the kit's test executable: 46 s
# against 121 s); over all 56 test executables (89 batches at 16, one each at 64) the saving is
# about a quarter (cold, user + system: 838 s against 1,104 s). A batch this size holds most of a
# test area, so every file-local name (helper, alias, fixture type, metatype declaration) must be
# unique in its whole test area.
set(TAVRIN_TEST_UNITY_BATCH 64 CACHE STRING "Sources per unity batch of a test executable")
