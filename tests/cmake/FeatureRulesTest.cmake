# cmake -DWORK=folder -P FeatureRulesTest.cmake
# The chain rule fails on a chain over the limit and names it; the row check names the folders a
# row declares that its sources never include; the include check refuses an include from a kit
# whose library the row does not link. Each case runs in a cmake of its own, so that a
# fatal error is seen as the configure step would see it.
cmake_minimum_required(VERSION 3.25)

if(DEFINED CASE)
  include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/FeatureRules.cmake)
  if(CASE STREQUAL "chain")
    # Store is a base row: the chain through it is not counted.
    set(_uses_Usage Store)
    set(_uses_Steering Store Usage)
    set(_uses_Goals Steering Store)
    set(_uses_Doorman Goals Steering)
    set(_uses_Projects Doorman Store)
    set(_uses_Scan Store)
    tavrin_check_feature_chains(MAX ${MAX} BASE Store ASSEMBLY App FOLDERS Store Usage Steering Goals Doorman Projects Scan App)
  elseif(CASE STREQUAL "lifted")
    # ArchiveRun is a base row that names the feature Analyses: the chain Phone → Doorman →
    # Steering → ArchiveRun → Analyses would be hidden behind it. The assembly names features freely.
    set(_uses_Analyses Store)
    set(_uses_ArchiveRun Store Analyses)
    set(_uses_Steering ArchiveRun Store)
    set(_uses_Doorman Steering)
    set(_uses_Phone Doorman)
    set(_uses_App Phone Doorman Steering Analyses)
    tavrin_check_feature_chains(MAX 3 BASE Store ArchiveRun ASSEMBLY App
                                FOLDERS Store Analyses ArchiveRun Steering Doorman Phone App)
  elseif(CASE STREQUAL "unused")
    set(CMAKE_CURRENT_SOURCE_DIR ${WORK})
    set(_lines "")
    tavrin_unused_row_folders(Feature "Store;Steering;Goals" _lines)
    message(NOTICE "${_lines}")
  endif()
  return()
endif()

set(_faults "")
function(run_case out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(${out_result} ${_result} PARENT_SCOPE)
  set(${out_text} "${_out}${_err}" PARENT_SCOPE)
endfunction()
# expect(<condition words…> BECAUSE text): the text is a fault unless the condition holds.
macro(expect)
  cmake_parse_arguments(_expect "" "BECAUSE" "" ${ARGN})
  if(NOT (${_expect_UNPARSED_ARGUMENTS}))
    string(APPEND _faults "  ${_expect_BECAUSE}\n")
  endif()
endmacro()

# Over the limit: the configure step fails and names every chain longer than it.
run_case(_result _text -DCASE=chain -DMAX=3)
expect(NOT _result EQUAL 0 BECAUSE "a chain of five folders passed a limit of three")
string(FIND "${_text}" "Projects → Doorman → Goals → Steering → Usage" _five)
string(FIND "${_text}" "  Doorman → Goals → Steering → Usage" _four)
string(FIND "${_text}" "Scan" _scan)
expect(_five GREATER -1 BECAUSE "the five-folder chain is not named: ${_text}")
expect(_four GREATER -1 BECAUSE "the four-folder chain is not named: ${_text}")
expect(_scan EQUAL -1 BECAUSE "a chain within the limit is named: ${_text}")

# At the limit: it passes and prints the longest chain.
run_case(_result _text -DCASE=chain -DMAX=5)
expect(_result EQUAL 0 BECAUSE "a chain of five folders failed a limit of five: ${_text}")
string(FIND "${_text}" "Longest feature chain (5 folders, at most 5): Projects → Doorman → Goals → Steering → Usage"
       _longest)
expect(_longest GREATER -1 BECAUSE "the longest chain is not printed: ${_text}")

# A base row that names a feature fails the configure step and is named; the assembly's row is no
# base row.
run_case(_result _text -DCASE=lifted)
string(FIND "${_text}" "the base row ArchiveRun names the feature Analyses" _lifted)
string(FIND "${_text}" "the base row App" _assembly)
expect(NOT _result EQUAL 0 AND _lifted GREATER -1 BECAUSE "a base row naming a feature passed: ${_text}")
expect(_assembly EQUAL -1 BECAUSE "the assembly's row was taken for a base row: ${_text}")

# The row names Goals, which no source includes; Steering, included by a view only, counts for
# the row.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/Feature/Engine.cpp "#include \"Tavrin/Store/WibbeltStore.h\"\n// #include \"Tavrin/Goals/Goal.h\"\n")
file(WRITE ${WORK}/Feature/Views/Page.cpp "#include \"Tavrin/Steering/SteeringStore.h\"\n")
run_case(_result _text -DCASE=unused -DWORK=${WORK})
string(FIND "${_text}" "Tavrin/Feature names Goals, which none of its sources includes" _goals)
string(FIND "${_text}" "names Store" _store)
string(FIND "${_text}" "names Steering" _steering)
expect(_goals GREATER -1 BECAUSE "the unused Goals is not named: ${_text}")
expect(_store EQUAL -1 AND _steering EQUAL -1 BECAUSE "an included folder is named: ${_text}")

# A kit is included only where the row links its library: the feature that is its door passes,
# the application beside it is refused and the kit named, and a views header of the kit is
# another library than the kit's own.
# include_check(out_result out_text folder uses libraries source-text)
function(include_check out_result out_text folder uses libraries text)
  set(_dir ${WORK}/kits/${folder})
  file(WRITE ${_dir}/Source.cpp "${text}")
  file(WRITE ${_dir}/sources.txt "${_dir}/Source.cpp\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DUSES=${uses}" "-DLIBRARIES=${libraries}"
                          -DSOURCES=${_dir}/sources.txt -DSTAMP=${_dir}/stamp
                          -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckIncludes.cmake
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(${out_result} ${_result} PARENT_SCOPE)
  set(${out_text} "${_out}${_err}" PARENT_SCOPE)
endfunction()
set(_door "#include \"QuillonKit/QuillonKit.h\"\n#include \"HarniskRunApp/Bridge/ActionResult.h\"\n")
include_check(_result _text Beta "" "tavrin_quillonkit;harnisk_bridge" "${_door}")
expect(_result EQUAL 0 BECAUSE "the kit's door was refused its kit: ${_text}")
include_check(_result _text App "Beta" "Qt6::DBus"
              "#include \"Tavrin/Beta/QuillonKitService.h\"\n#include \"QuillonKit/QuillonKit.h\"\n")
string(FIND "${_text}" "an include from the kit of tavrin_quillonkit" _kit)
expect(NOT _result EQUAL 0 AND _kit GREATER -1 BECAUSE "a kit include outside its door passed: ${_text}")
include_check(_result _text Beta "" "tavrin_quillonkit" "#include \"QuillonKit/Views/Live/QVNLiveScreen.h\"\n")
string(FIND "${_text}" "tavrin_quillonkit_views" _views)
expect(NOT _result EQUAL 0 AND _views GREATER -1 BECAUSE "a kit's views passed for its core: ${_text}")
foreach(_kit "MailKit/MailKopf.h|tavrin_mailkit" "PelorKit/PelorRank.h|tavrin_pelorkit"
             "HarniskRunApp/HarniskRunApp.h|tavrin_harniskrunapp")
  string(REPLACE "|" ";" _kit "${_kit}")
  list(GET _kit 0 _header)
  list(GET _kit 1 _library)
  include_check(_result _text Other "" "harnisk_bridge" "#include \"${_header}\"\n")
  string(FIND "${_text}" "${_library}" _named)
  expect(NOT _result EQUAL 0 AND _named GREATER -1 BECAUSE "${_header} passed without ${_library}: ${_text}")
endforeach()

if(_faults)
  message(FATAL_ERROR "The feature rules do not hold:\n${_faults}")
endif()
