# Run as a script at every build (cmake -DSOURCE_DIR=... -P CheckLayers.cmake): fails when a
# source includes a folder above its own layer, or when a core folder includes a Qt header.
# A folder (with its unlisted subfolders) may include itself and any folder of a lower layer.

# Folder and layer; folders of one layer may not include each other.
set(_layers
  "texts=0" "platform/core=0"
  "model=1"
  "logfile=2" "logview=2"
  "decoders=3" "stats/core=3" "sheet/core=3" "export/core=3" "print/core=3" "prefs/core=3"
  "platform=4"
  "platform/chart=5"
  "charts=6"
  # The views of pages that a log window hosts.
  "stats=7" "sheet=7" "export=7" "print=7"
  "logwindow=8" "prefs=8" "instruments=8"
  "app=9")
# Core layers: no Qt header may appear in them.
set(_core_layer_limit 3)

set(_folders)
foreach(_entry ${_layers})
  string(REPLACE "=" ";" _pair ${_entry})
  list(GET _pair 0 _folder)
  list(GET _pair 1 _layer)
  set(_layer_of_${_folder} ${_layer})
  list(APPEND _folders ${_folder})
endforeach()

# The folder of a path relative to the source root: the longest listed prefix.
function(_folder_of path out)
  set(_best "")
  foreach(_folder ${_folders})
    string(LENGTH "${_folder}" _n)
    string(SUBSTRING "${path}" 0 ${_n} _head)
    string(LENGTH "${_best}" _best_n)
    if(_head STREQUAL _folder AND _n GREATER _best_n)
      string(SUBSTRING "${path}/" ${_n} 1 _next)
      if(_next STREQUAL "/")
        set(_best ${_folder})
      endif()
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

set(_faults)
foreach(_folder ${_folders})
  file(GLOB_RECURSE _files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${_folder}/*.h ${SOURCE_DIR}/${_folder}/*.cpp)
  set(_own ${_layer_of_${_folder}})
  foreach(_file ${_files})
    # A subfolder listed on its own (platform/core under platform) is checked as itself.
    get_filename_component(_dir ${_file} DIRECTORY)
    _folder_of("${_dir}" _home)
    if(NOT _home STREQUAL _folder)
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line ${_includes})
      if(_line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)/[^/\"]+\"")
        _folder_of("${CMAKE_MATCH_1}" _target)
        if(_target AND NOT _target STREQUAL _folder)
          if(NOT _layer_of_${_target} LESS _own)
            list(APPEND _faults "${_file} includes ${_target}/, which is not below ${_folder}/")
          endif()
        endif()
      elseif(_line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)" AND NOT _own GREATER _core_layer_limit)
        list(APPEND _faults "${_file} includes <${CMAKE_MATCH_1}>, a Qt header in the core")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "Layer check failed:\n  ${_text}")
endif()
