# One CTest test per GoogleTest suite, or per run of consecutive suites:
# `<program> --gtest_filter=<suite>.*:<suite>.*...`.
#
# Every test process starts the address sanitizer and, for most programs, Qt: up to a second of
# processor time before the first assertion (the program's whole run took 44 s of processor time
# in one process, 85 s in one per suite). A suite's tests share their fixture code, and all of a
# program's suites already run together whenever the program is started by hand. As with
# gtest_discover_tests' PRE_TEST mode, the suites are listed from the built program when CTest
# runs, so the build never runs a test program.

# lumarix_test_suites(<target> PREFIX <prefix> LABEL <label> [FILTER <gtest filter>] [BATCH n])
# Tests are named <prefix>.<suite> (two programs may have suites of one name). BATCH joins
# consecutive suites until they hold at least n tests, named <prefix>.<first suite>..<last suite>;
# they run in the program's own order. The program runs through its CROSSCOMPILING_EMULATOR (the
# tests' environment), in the folder's build directory. A test's time limit grows with its number
# of tests.
function(lumarix_test_suites target)
  cmake_parse_arguments(ARG "" "PREFIX;LABEL;FILTER;BATCH" "" ${ARGN})
  if(NOT ARG_BATCH)
    set(ARG_BATCH 1)
  endif()
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  string(MAKE_C_IDENTIFIER "${ARG_LABEL}" _id)
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${target}_${_id}_suites)
  get_property(_emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  string(CONCAT _content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${_base}.cmake]==] OR\n"
    "     NOT [==[${_base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${_base}.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${LUMARIX_TEST_SUITES_SCRIPT}]==])\n"
    "    lumarix_write_test_suites([==[$<TARGET_FILE:${target}>]==] [==[${_emulator}]==]\n"
    "      [==[${ARG_FILTER}]==] [==[${ARG_PREFIX}]==] [==[${ARG_LABEL}]==]\n"
    "      [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${_base}.cmake]==] ${ARG_BATCH})\n"
    "  endif()\n"
    "  include([==[${_base}.cmake]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${_base}_include.cmake CONTENT "${_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_include.cmake)
endfunction()
set(LUMARIX_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Run by CTest: lists the program's suites that the filter selects and writes their tests.
function(lumarix_write_test_suites program emulator filter prefix label directory output batch)
  execute_process(COMMAND ${emulator} ${program} --gtest_list_tests --gtest_filter=${filter}
    WORKING_DIRECTORY ${directory}
    OUTPUT_VARIABLE _list ERROR_VARIABLE _errors RESULT_VARIABLE _result TIMEOUT 120)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${_result}):\n${_list}${_errors}")
  endif()
  # Suites stand at the start of a line and end in a dot, their tests follow indented; what
  # follows "  #" (type and value parameters) may hold any character, so it goes first.
  string(REGEX REPLACE "  #[^\n]*" "" _list "${_list}")
  string(REPLACE ";" "" _list "${_list}")
  string(REPLACE "\n" ";" _lines "${_list}")
  set(_suites)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ ]+)\\.$")
      set(_suite ${CMAKE_MATCH_1})
      list(APPEND _suites ${_suite})
      set(_count_${_suite} 0)
    elseif(_line MATCHES "^  [^ ]" AND DEFINED _suite)
      math(EXPR _count_${_suite} "${_count_${_suite}} + 1")
    endif()
  endforeach()
  set(_script "")
  set(_group)
  set(_count 0)
  list(LENGTH _suites _left)
  foreach(_suite IN LISTS _suites)
    list(APPEND _group ${_suite})
    math(EXPR _count "${_count} + ${_count_${_suite}}")
    math(EXPR _left "${_left} - 1")
    if(_count LESS batch AND _left GREATER 0)
      continue()
    endif()
    list(GET _group 0 _first)
    list(GET _group -1 _last)
    set(_name ${prefix}.${_first})
    if(NOT _first STREQUAL _last)
      string(APPEND _name "..${_last}")
    endif()
    list(TRANSFORM _group APPEND ".*")
    string(JOIN ":" _filter ${_group})
    math(EXPR _timeout "240 + 60 * ${_count}")
    string(APPEND _script "add_test([==[${_name}]==]")
    foreach(_word IN LISTS emulator)
      string(APPEND _script " [==[${_word}]==]")
    endforeach()
    string(APPEND _script " [==[${program}]==] [==[--gtest_filter=${_filter}]==])\n"
      "set_tests_properties([==[${_name}]==] PROPERTIES LABELS [==[${label}]==]"
      " WORKING_DIRECTORY [==[${directory}]==] TIMEOUT ${_timeout} COST ${_count})\n")
    set(_group)
    set(_count 0)
  endforeach()
  file(WRITE ${output} "${_script}")
endfunction()
