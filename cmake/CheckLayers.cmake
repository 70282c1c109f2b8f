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
# A number handed first to a function that takes a kind (`CountOfKind(87)`, `holdsKind(51)`,
# `FactsOf(72)`: a name that ends in Kind or Tag, or one of the model's readers of a tag) is
# caught too. And a switch may not branch on kinds by class (`case Dip::KindTag:`): what it
# knows of a kind goes in the kind's row, which the switch reads instead.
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
set(_kind_call "([A-Za-z_][A-Za-z0-9_]*(Kind|Tag)|FactsOf|LayoutFactsOf|LayoutOf|MakeRecord|RecordSize|RecordClassName|RecordKindExists|CacheFamilyOf)")
# Also `case ::Dip::KindTag:` and `case (Dip::KindTag):`.
set(_case_on_class "case[ \t(]+:*[A-Za-z_][A-Za-z0-9_:]*::KindTag[ \t)]*:")
# A number cast before it is handed on (`holdsKind(std::uint8_t(51))`) is as raw.
set(_cast "(static_cast<[^<>]*>\\(|(std::)?u?int[0-9]+_t\\()?")
function(_check_names file)
  file(STRINGS ${SOURCE_DIR}/${file} _lines
    REGEX "(^|[^A-Za-z0-9_])t\\[[0-9]+\\]|(==|!=|[<>]=?)[ \t]*('|[1-9]|0[xX])|[0-9'][ \t]*(==|!=|[<>]=?[ \t])|switch *\\(|case +([0-9]+|'[^']+') *:|[Kk]indTag|RecordKind|\\([ \t]*('|[1-9]|0[xX])")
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
    if(NOT _raw AND _line MATCHES "(^|[^A-Za-z0-9_])${_kind_call}[ \t]*\\([ \t]*${_cast}${_raw_value}[ \t]*[,)]")
      string(REGEX MATCH "${_kind_call}[ \t]*\\([ \t]*${_cast}${_raw_value}" _call "${CMAKE_MATCH_0}")
      # Closed as often as it was opened.
      string(REGEX REPLACE "[^(]" "" _opened "${_call}")
      string(REPLACE "(" ")" _closed "${_opened}")
      list(APPEND _faults "${file}: `${_call}${_closed}` names a kind or instrument by its number or character")
    endif()
    if(_line MATCHES "${_case_on_class}")
      string(STRIP "${CMAKE_MATCH_0}" _case)
      list(APPEND _faults "${file}: `${_case}` switches on kinds: the facts belong in the kind's row")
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

# Lists of kinds written as numbers, which the line rules above cannot see: a kind name bound
# to a number or a braced list of numbers (`constexpr std::uint8_t kWaveKind = 55;`,
# `for (std::uint8_t kind : { 68, 80 })`, `kinds = { 1, 2 }`); a row of a table whose struct
# declares a kind member, holding a number or a list of numbers in that member's place
# (`{ 79, Axis::Left, ... }` for `std::uint8_t kind;` first, `{ Section::Power, { 12, 13 } }`
# for `std::initializer_list<int> kinds;` second); a braced list of numbers handed to a
# function of the file that takes a kind list (`holdsAny(records, { 52, 65 })`). A kind name
# is one that is or ends in Kind, Kinds, Tag or Tags (`kind`, `dividedKinds`, `resultKind`).
# A number in a scalar member's place followed by another number is a list of something else
# (`{ 1, 4, 5, 6, 8 }`), not a row.
set(_kind_name "([A-Za-z0-9_]*[a-z0-9_](Kind|Tag)|[Kk]ind|[Tt]ag)s?")
set(_int_type "(std::)?(u?int[0-9]*_t|int|unsigned|char|short|long)")
set(_list_type "std::(initializer_list|span|vector|array)<[^;{}()]*>")
set(_ws "[ \t\r\n]*")
function(_check_kind_lists file)
  file(READ ${SOURCE_DIR}/${file} _text)
  if(NOT _text MATCHES "[Kk]ind|[a-z0-9_]Tag|[Tt]ag")
    return()
  endif()
  # Comments and string literals hold no kinds; semicolons would split the text as a list.
  string(REPLACE ";" "@SEMI@" _text "${_text}")
  string(REPLACE "'\"'" "'q'" _text "${_text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" _text "${_text}")
  string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" _text "${_text}")
  set(_found)
  set(_name_end "[^A-Za-z0-9_]")
  # A kind name bound to numbers.
  string(REGEX MATCHALL "[^A-Za-z0-9_]${_kind_name}(\\[[^]]*\\])?${_ws}[:=]?${_ws}{${_ws}${_raw_value}"
    _hits "${_text}")
  list(APPEND _found ${_hits})
  string(REGEX MATCHALL "${_int_type}[ \t\r\n]+${_kind_name}${_ws}[={]${_ws}${_raw_value}"
    _hits "${_text}")
  list(APPEND _found ${_hits})
  # The kind members of the file's structs, by place.
  string(REGEX MATCHALL "struct[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*[^{@(]*{[^{}]*}" _structs "${_text}")
  foreach(_struct ${_structs})
    string(REGEX REPLACE "^[^{]*{" "" _body "${_struct}")
    string(REGEX REPLACE "}$" "" _body "${_body}")
    string(REPLACE "@SEMI@" ";" _members "${_body}")
    set(_place 0)
    foreach(_member ${_members})
      string(STRIP "${_member}" _member)
      if(_member STREQUAL "" OR _member MATCHES "\\(")
        continue()
      endif()
      string(REGEX REPLACE "[ \t\r\n]*=.*$" "" _member "${_member}")
      # What stands in the member's place of a row: a list opens with a brace; a scalar is
      # followed by a name or the row's end, and by a name in the first place.
      set(_opening "")
      set(_closing "")
      if(_member MATCHES "^(const[ \t\r\n]+)?${_list_type}${_ws}${_kind_name}$" OR
         _member MATCHES "^(const[ \t\r\n]+)?${_int_type}${_ws}${_kind_name}${_ws}\\[[^]]*\\]$")
        set(_opening "{${_ws}")
        set(_closing "${_ws}[,}]")
      elseif(_member MATCHES "^(const[ \t\r\n]+)?${_int_type}${_ws}${_kind_name}$")
        set(_closing "${_ws}(,${_ws}[^0-9 \t\r\n'-]|})")
        if(_place EQUAL 0)
          set(_closing "${_ws},${_ws}[^0-9 \t\r\n'-]")
        endif()
      endif()
      if(NOT _closing STREQUAL "")
        set(_row "{${_ws}")
        set(_before 0)
        while(_before LESS _place)
          string(APPEND _row "[^,{}()@]*,${_ws}")
          math(EXPR _before "${_before} + 1")
        endwhile()
        string(REGEX MATCHALL "${_row}${_opening}${_raw_value}${_closing}" _hits "${_text}")
        list(APPEND _found ${_hits})
      endif()
      math(EXPR _place "${_place} + 1")
    endforeach()
  endforeach()
  # Numbers handed to a function of the file that takes a kind list.
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*${_ws}\\([^(){}@]*${_list_type}${_ws}${_kind_name}${_name_end}"
    _takers "${_text}")
  foreach(_taker ${_takers})
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _function "${_taker}")
    string(REGEX MATCHALL "[^A-Za-z0-9_]${_function}${_ws}\\([^(){}@]*{${_ws}${_raw_value}"
      _hits "${_text}")
    list(APPEND _found ${_hits})
  endforeach()
  list(REMOVE_DUPLICATES _found)
  foreach(_hit ${_found})
    string(REGEX REPLACE "[ \t\r\n]+" " " _hit "${_hit}")
    string(STRIP "${_hit}" _hit)
    list(APPEND _faults "${file}: `${_hit}` lists kinds by their numbers")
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
    # The model and the file code are where kind numbers are given.
    set(_exempt FALSE)
    foreach(_prefix ${_named_exempt})
      string(FIND "${_file}" "${_prefix}" _at)
      if(_at EQUAL 0)
        set(_exempt TRUE)
      endif()
    endforeach()
    if(NOT _exempt)
      _check_names(${_file})
      _check_kind_lists(${_file})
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
