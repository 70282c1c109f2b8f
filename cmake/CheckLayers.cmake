# Run as a script at every build (cmake -DSOURCE_DIR=... -P CheckLayers.cmake): fails when a
# source includes a folder above its own layer, when a core folder includes a Qt header, or
# when code outside the model writes a record kind or an instrument as a raw number (below).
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

# The folder of a path relative to the source root: the longest listed prefix. Answers are kept
# in the top-level scope, where every call comes from: asking again for each include used to take
# most of the check's time.
function(_folder_of path out)
  if(DEFINED _folder_of_${path})
    set(${out} "${_folder_of_${path}}" PARENT_SCOPE)
    return()
  endif()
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
  set(_folder_of_${path} "${_best}" PARENT_SCOPE)
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

# Outside the model and the file readers a record kind is named by its class (`Medida::KindTag`)
# and an instrument by `Instrument::`, so that a kind's facts stay in its one row of the kind
# table. A kind word is a name that starts with Kind, Tag, Instrument or Type (either case of
# the first letter), or a name that the same file initialises or assigns from a kind tag alone
# (`const std::uint8_t k = records.Item(i).kindTag;`, `auto tag = Medida::KindTag;`,
# `kind = window->RecordKind(i);`); such a name counts throughout its file. Caught here: a kind
# table indexed by number (`t[71]`); a kind word compared, either way round, with a number or a
# character (`kind == 77`, `77 == rec.kind`, `type == '1'`, `k >= 20 && k <= 29`), where `<`,
# `>`, `<=` and `>=` count only when spaced as the formatter writes them, so that templates and
# shifts pass; `case 77:` or `case 'T':` in a switch over a kind word. Allowed: comparisons with
# 0, with the bounds of the tag's byte (255, 256) and with named bounds (`tag < KindTagCount`).
# One fault is reported per line. The patterns keep few groups: CMake allows nine in one.
set(_named_exempt "model" "logfile")
set(_kind_word "([Kk]ind|[Tt]ag|[Ii]nstrument|[Tt]ype)[A-Za-z_]*\\(?\\)?")
# A number other than 0, decimal or hexadecimal, or a character literal.
set(_raw_value "(0[xX]0*[1-9A-Fa-f][0-9A-Fa-f]*|[1-9][0-9]*|'[^']+')")
# A chain of members, calls (`Item(i)`) and indexes: `records.Item(i).`, `Medida::`.
set(_path "([A-Za-z_][A-Za-z0-9_]*(\\([^()]*\\)|\\[[^]]*\\])?[.:>-]+)*")
# `name = path.kindTag;`, also `name{...}` and through a cast to an integer.
set(_tag_source
  "([A-Za-z_][A-Za-z0-9_]*)[ \t]*[={][ \t]*(static_cast<[^<>]*>\\(|std::u?int[0-9]+_t\\()?${_path}([Kk]indTag|RecordKind)(\\([^()]*\\))?\\)?[ \t]*\\\\?[;,)}]")
set(_relation "(==|!=|[ \t][<>]=?[ \t])")
function(_check_names file)
  foreach(_prefix ${_named_exempt})
    string(FIND "${file}" "${_prefix}" _at)
    if(_at EQUAL 0)
      return()
    endif()
  endforeach()
  file(STRINGS ${SOURCE_DIR}/${file} _lines
    REGEX "(^|[^A-Za-z0-9_])t\\[[0-9]+\\]|(==|!=|[<>]=?)[ \t]*('|[1-9]|0[xX])|[0-9'][ \t]*(==|!=|[<>]=?[ \t])|switch *\\(|case +([0-9]+|'[^']+') *:|[Kk]indTag|RecordKind")
  if(NOT _lines)
    return()
  endif()
  # A bound of the tag's byte is no kind.
  string(REGEX REPLACE "([ \t][<>]=?[ \t]+)25[56]([^0-9]|$)" "\\1Byte\\2" _lines "${_lines}")
  string(REGEX REPLACE "([^0-9A-Za-z_.]|^)25[56]([ \t]+[<>]=?[ \t])" "\\1Byte\\2" _lines "${_lines}")
  set(_kind_id "${_kind_word}")
  string(REGEX MATCHALL "${_tag_source}" _sources "${_lines}")
  if(_sources)
    set(_learned)
    foreach(_source ${_sources})
      string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _name "${_source}")
      list(APPEND _learned ${_name})
    endforeach()
    list(REMOVE_DUPLICATES _learned)
    list(JOIN _learned "|" _learned)
    set(_kind_id "(${_kind_word}|${_learned})")
  endif()
  set(_kind "(^|[^A-Za-z0-9_])${_kind_id}")
  set(_switch_on_kind FALSE)
  foreach(_line ${_lines})
    if(_line MATCHES "^[ \t]*//")
      continue()
    endif()
    set(_raw "")
    if(_line MATCHES "switch *\\((.*)\\)")
      if(CMAKE_MATCH_1 MATCHES "${_kind}([^A-Za-z0-9_]|$)")
        set(_switch_on_kind TRUE)
      else()
        set(_switch_on_kind FALSE)
      endif()
    endif()
    if(_switch_on_kind AND _line MATCHES "case +([0-9]+|'[^']+') *:")
      set(_raw "${CMAKE_MATCH_0}")
    endif()
    if(_line MATCHES "(^|[^A-Za-z0-9_])t\\[[0-9]+\\]")
      set(_raw "${CMAKE_MATCH_0}")
    elseif(_line MATCHES "${_kind}[ \t]*${_relation}[ \t]*${_raw_value}([^.0-9]|$)")
      set(_raw "${CMAKE_MATCH_0}")
    elseif(_line MATCHES "${_raw_value}[ \t]*${_relation}[ \t]*${_path}${_kind_id}([^A-Za-z0-9_]|$)")
      set(_raw "${CMAKE_MATCH_0}")
    endif()
    if(_raw AND NOT _raw MATCHES "[]:]$")
      # Drop the character that only ends a comparison.
      string(REGEX REPLACE "([^(])\\)$" "\\1" _raw "${_raw}")
      string(REGEX REPLACE "[^A-Za-z0-9_')]$" "" _raw "${_raw}")
    endif()
    if(_raw)
      string(REGEX REPLACE "^[^A-Za-z0-9_']+" "" _raw "${_raw}")
      list(APPEND _faults "${file}: `${_raw}` names a kind or instrument by its number or character")
    endif()
  endforeach()
  set(_faults ${_faults} PARENT_SCOPE)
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
    _check_names(${_file})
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
