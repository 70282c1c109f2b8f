# Shared build rules: warnings, sanitizers and the per-folder library helper.

add_library(lumarix_options INTERFACE)
target_compile_options(lumarix_options INTERFACE -Wall -Wextra)
target_compile_definitions(lumarix_options INTERFACE QT_NO_KEYWORDS)
if(LUMARIX_SANITIZE)
  # vptr checks misfire across Qt's plugin boundaries; every other UB check stays fatal.
  set(_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(lumarix_options INTERFACE ${_san})
  target_link_options(lumarix_options INTERFACE ${_san})
endif()

# lumarix_library(<target> [SOURCES_DIR dir] [LINK libs...])
# Builds a static library from the .cpp files of the calling folder. Every folder owns one
# library, so adding a file never means editing a shared list.
function(lumarix_library target)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_sources)
    add_library(${target} STATIC ${_sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC lumarix_options ${ARG_LINK})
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
