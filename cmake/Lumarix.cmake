# Shared build rules: warnings, sanitizers and the per-folder library helper.

add_library(lumarix_options INTERFACE)
target_compile_options(lumarix_options INTERFACE -Wall -Wextra)
# A switch over an enumeration names every value, without `default:` where a new value needs its
# own case (a record layout, a wzd body, a way to values): a case left out stops the build.
target_compile_options(lumarix_options INTERFACE -Werror=switch)
target_compile_definitions(lumarix_options INTERFACE QT_NO_KEYWORDS)
# __FILE__ (in assertions, test macros and Qt's messages) names files relative to the source
# tree: a unity batch includes its files by absolute path, and the clone's folder in the text
# would keep the compiler cache from serving one clone's batches to another.
target_compile_options(lumarix_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(LUMARIX_SANITIZE)
  # vptr checks misfire across Qt's plugin boundaries; every other UB check stays fatal.
  set(_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(lumarix_options INTERFACE ${_san})
  target_link_options(lumarix_options INTERFACE ${_san})
  # The sanitizer build runs the tests. GCC's variable tracking at -O1 took from a third to three
  # quarters of a file's compile time there; the debug information keeps its types, variables and
  # line tables without it, and the reports' stack traces need only the lines.
  target_compile_options(lumarix_options INTERFACE $<$<CONFIG:Debug>:-fno-var-tracking>)
endif()

# lumarix_light_debug(<targets>...): for tests and benchmarks, whose files are long runs of
# assertions or cases that full debug information and the address sanitizer's inline checks
# make the costliest of the build. Line tables are enough for the sanitizers' stack traces, and
# checks made by calls are the same checks, in about half the compile time.
function(lumarix_light_debug)
  foreach(_target ${ARGN})
    target_compile_options(${_target} PRIVATE $<$<CONFIG:Debug>:-g1>)
    if(LUMARIX_SANITIZE)
      target_compile_options(${_target} PRIVATE --param=asan-instrumentation-with-call-threshold=0)
    endif()
  endforeach()
endfunction()

# lumarix_unity(<target> [ALONE files...]): compiles the target's files in batches, one
# translation unit per batch. Library, test and benchmark files spend most of their compile time
# on the same Qt, QCustomPlot, GoogleTest and standard headers and on the same inline code; a
# batch pays for them once.
# Every file of a batch shares one scope, so two files that define the same name in an anonymous
# namespace clash: rename the helper, or name the file after ALONE to compile it on its own.
# LUMARIX_UNITY_BATCH=0 puts each target into one batch, which shows every clash at once.
# A batch includes each of its files once, so GCC's warning about anonymous-namespace types in
# included files (meant for headers included by many) does not apply.
# LUMARIX_UNITY_BATCH=1 compiles every file on its own, as while editing one file of a library.
set(LUMARIX_UNITY_BATCH 8 CACHE STRING "Files per unity batch of the libraries, tests and benchmarks")
function(lumarix_unity target)
  cmake_parse_arguments(ARG "" "" "ALONE" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${LUMARIX_UNITY_BATCH})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  foreach(_file ${ARG_ALONE})
    set_source_files_properties(${_file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# lumarix_library(<target> [LINK libs...] [ALONE files...])
# Builds a static library from the .cpp files of the calling folder. Every folder owns one
# library, so adding a file never means editing a shared list. The files compile in unity
# batches; ALONE names files, relative to the folder, that compile on their own.
function(lumarix_library target)
  cmake_parse_arguments(ARG "" "" "LINK;ALONE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_sources)
    add_library(${target} STATIC ${_sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC lumarix_options ${ARG_LINK})
    list(TRANSFORM ARG_ALONE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    lumarix_unity(${target} ALONE ${ARG_ALONE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE lumarix_options ${ARG_LINK})
  endif()
endfunction()

# lumarix_qt_library: the same for folders with widgets (automoc on).
function(lumarix_qt_library target)
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTOUIC ON)
  set(CMAKE_AUTORCC ON)
  lumarix_library(${target} ${ARGN})
endfunction()

# lumarix_forbid_qt(<targets>...): fails the configuration when a target links Qt, directly or
# through its dependencies, which would put Qt's include paths into a core library.
function(lumarix_forbid_qt)
  foreach(_root ${ARGN})
    set(_seen)
    set(_pending ${_root})
    while(_pending)
      list(POP_FRONT _pending _target)
      if(_target IN_LIST _seen OR NOT TARGET ${_target})
        continue()
      endif()
      list(APPEND _seen ${_target})
      if(_target MATCHES "^Qt[0-9]*::" OR _target MATCHES "QCustomPlot")
        message(FATAL_ERROR "${_root} is a core library but links ${_target}")
      endif()
      get_target_property(_type ${_target} TYPE)
      get_target_property(_links ${_target} INTERFACE_LINK_LIBRARIES)
      if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_private ${_target} LINK_LIBRARIES)
        if(_private)
          list(APPEND _links ${_private})
        endif()
      endif()
      foreach(_link ${_links})
        if(_link AND NOT _link MATCHES "^\\$<")
          list(APPEND _pending ${_link})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# The German locale, comma decimals included, made into the build tree: the German manual's
# pictures and the file tests run under it as on a German desktop (LOCPATH names the folder).
# localedef needs the sources of the `locales` package, not root.
find_program(LUMARIX_LOCALEDEF localedef REQUIRED)
set(LUMARIX_COMMA_LOCALE_DIR ${CMAKE_BINARY_DIR}/locales)
set(_comma_locale ${LUMARIX_COMMA_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)
add_custom_command(OUTPUT ${_comma_locale}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMARIX_COMMA_LOCALE_DIR}
  COMMAND ${LUMARIX_LOCALEDEF} -i de_DE -f UTF-8 ${LUMARIX_COMMA_LOCALE_DIR}/de_DE.UTF-8
  VERBATIM)
add_custom_target(lumarix_comma_locale DEPENDS ${_comma_locale})
