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
# caught too, and so is one handed in any place where a function of the tree takes a kind
# (below), or given to a variable or member that holds one (`kind_ = 32`). A number is a number
# however it is written: in any base, cast, parenthesised, under a name bound to it (qualified
# or not), put together by arithmetic or a condition, or returned by a lambda called where it
# stands (below). Not read: a number that a function of the tree returns, a name bound in a
# declaration list after the first (`int a = 1, k = 51;`), a row of a table whose struct another
# file declares. And a switch may not branch on kinds by class (`case Dip::KindTag:`): what it
# knows of a kind goes in the kind's row, which the switch reads instead.
# One fault is reported per line. The patterns keep few groups: CMake allows nine in one.
set(_named_exempt "model" "logfile")
set(_kind_word "([Kk]ind|[Tt]ag|[Ii]nstrument|[Tt]ype)[A-Za-z_]*\\(?\\)?")
# A number other than 0 (decimal, hexadecimal, octal or binary, with any suffix), a character
# literal, or a name the file binds to one of these, marked `name` (below).
set(_literal
  "0[xX]0*[1-9A-Fa-f][0-9A-Fa-f]*[uUlL]*|0[bB]0*1[01]*[uUlL]*|0[0-7]*[1-7][0-7]*[uUlL]*|[1-9][0-9]*[uUlL]*|'[^']+'")
# A marked number (below) holds its text between backquotes: a name, a qualified name, or what
# was put together from numbers.
set(_raw_value "(${_literal}|`[^`@]+`)")
# A chain of members, calls (`Item(i)`) and indexes: `records.Item(i).`, `Medida::`.
set(_path "([A-Za-z_][A-Za-z0-9_]*(\\([^()]*\\)|\\[[^]]*\\])?[.:>-]+)*")
# `name = path.kindTag;`, also `name{...}` and through a cast to an integer.
set(_tag_source
  "([A-Za-z_][A-Za-z0-9_]*)[ \t]*[={][ \t]*(static_cast<[^<>]*>\\(|std::u?int[0-9]+_t\\()?${_path}([Kk]indTag|RecordKind)(\\([^()]*\\))?\\)?[ \t]*\\\\?[;,)}]")
set(_relation "(==|!=|[ \t][<>]=?[ \t])")
set(_kind_call "([A-Za-z_][A-Za-z0-9_]*(Kind|Tag)|FactsOf|LayoutFactsOf|LayoutOf|MakeRecord|RecordSize|RecordClassName|RecordKindExists|CacheFamilyOf)")
# Also `case ::Dip::KindTag:` and `case (Dip::KindTag):`.
set(_case_on_class "case[ \t(]+:*[A-Za-z_][A-Za-z0-9_:]*::KindTag[ \t)]*:")
# A number cast before it is handed on (`holdsKind(std::uint8_t(51))`, `std::uint8_t{51}`,
# `(unsigned char)51`) is as raw.
set(_int_name "[a-z:]*(u?int[0-9]+_t|unsigned char|char|int|unsigned)")
set(_cast "(static_cast<[^<>]*>\\([ \t]*|${_int_name}[ \t]*[({][ \t]*|\\(${_int_name}\\)[ \t]*)?")
function(_check_names file)
  file(STRINGS ${SOURCE_DIR}/${file} _lines
    REGEX "(^|[^A-Za-z0-9_])t\\[[0-9]+\\]|(==|!=|[<>]=?)[ \t]*('|[1-9]|0[0-9xXbB])|[0-9'][ \t]*(==|!=|[<>]=?[ \t])|switch *\\(|case[ \t(]+['0-9]|[Kk]indTag|RecordKind|[()][ \t]*(['1-9]|0[0-9xXbB])|_t[ \t]*{[ \t]*['0-9]${_constants_seen}")
  if(NOT _lines)
    return()
  endif()
  _mark_constants(_lines)
  _fold_qualified(_lines)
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
  # A name bound to a number counts beside a kind or tag word, not an instrument or a type:
  # the decoders name their own record types so.
  set(_strict_kind "(^|[^A-Za-z0-9_])([Kk]ind|[Tt]ag)[A-Za-z_]*\\(?\\)?")
  if(_learned)
    set(_strict_kind "(^|[^A-Za-z0-9_])(([Kk]ind|[Tt]ag)[A-Za-z_]*\\(?\\)?|${_learned})")
  endif()
  set(_switch_on_kind FALSE)
  set(_switch_on_strict_kind FALSE)
  foreach(_line ${_lines})
    if(_line MATCHES "^[ \t]*//")
      continue()
    endif()
    set(_raw "")
    if(_line MATCHES "switch *\\((.*)\\)")
      set(_switched "${CMAKE_MATCH_1}")
      set(_switch_on_kind FALSE)
      set(_switch_on_strict_kind FALSE)
      if(_switched MATCHES "${_kind}([^A-Za-z0-9_]|$)")
        set(_switch_on_kind TRUE)
      endif()
      if(_switched MATCHES "${_strict_kind}([^A-Za-z0-9_]|$)")
        set(_switch_on_strict_kind TRUE)
      endif()
    endif()
    if(_switch_on_kind AND _line MATCHES "case[ \t(]+(${_literal})[ \t)]*:")
      set(_raw "${CMAKE_MATCH_0}")
    elseif(_switch_on_strict_kind AND _line MATCHES "case[ \t(]+`[^`@]+`[ \t)]*:")
      set(_raw "${CMAKE_MATCH_0}")
    endif()
    if(_line MATCHES "(^|[^A-Za-z0-9_])t\\[[0-9]+\\]")
      set(_raw "${CMAKE_MATCH_0}")
    elseif(_line MATCHES "${_kind}[ \t]*${_relation}[ \t]*${_raw_value}([^.0-9]|$)")
      set(_raw "${CMAKE_MATCH_0}")
    elseif(_line MATCHES "${_raw_value}[ \t]*${_relation}[ \t]*${_path}${_kind_id}([^A-Za-z0-9_]|$)")
      set(_raw "${CMAKE_MATCH_0}")
    endif()
    if(_raw MATCHES "`" AND NOT _raw MATCHES "${_strict_kind}")
      set(_raw "")
    endif()
    if(NOT _raw AND _line MATCHES "(^|[^A-Za-z0-9_])${_kind_call}[ \t]*\\([ \t]*${_cast}${_raw_value}[ \t]*[,)}]")
      string(REGEX MATCH "${_kind_call}[ \t]*\\([ \t]*${_cast}${_raw_value}" _call "${CMAKE_MATCH_0}")
      # Closed as often as it was opened.
      string(REGEX REPLACE "\\([^()]*\\)" "" _opened "${_call}")
      string(REGEX REPLACE "[^({]" "" _opened "${_opened}")
      string(REPLACE "(" ")" _opened "${_opened}")
      string(REPLACE "{" "}" _opened "${_opened}")
      set(_closed "")
      string(LENGTH "${_opened}" _n)
      while(_n GREATER 0)
        math(EXPR _n "${_n} - 1")
        string(SUBSTRING "${_opened}" ${_n} 1 _last)
        string(APPEND _closed "${_last}")
      endwhile()
      string(REPLACE "`" "" _call "${_call}")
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
      string(REPLACE "`" "" _raw "${_raw}")
      string(REGEX REPLACE "^[^A-Za-z0-9_']+" "" _raw "${_raw}")
      list(APPEND _faults "${file}: `${_raw}` names a kind or instrument by its number or character")
    endif()
  endforeach()
  set(_faults ${_faults} PARENT_SCOPE)
endfunction()

# The text of a source as the checks below read it: comments and string literals hold no kinds,
# and semicolons would split it as a list.
function(_plain_text file out)
  file(READ ${SOURCE_DIR}/${file} _text)
  string(REPLACE ";" "@SEMI@" _text "${_text}")
  string(REPLACE "'\"'" "'q'" _text "${_text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" _text "${_text}")
  string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" _text "${_text}")
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

# Lists of kinds written as numbers, which the line rules above cannot see: a kind name bound
# to a number or a braced list of numbers (`constexpr std::uint8_t kWaveKind = 55;`,
# `for (std::uint8_t kind : { 68, 80 })`, `kinds = { 1, 2 }`); a row of a table whose struct
# declares a kind member, holding a number or a list of numbers in that member's place
# (`{ 79, Axis::Left, ... }` for `std::uint8_t kind;` first, `{ Section::Power, { 12, 13 } }`
# for `std::initializer_list<int> kinds;` second); a braced list of numbers handed to a
# function of the file that takes a kind list (`holdsAny(records, { 52, 65 })`). A kind name
# is one that is or ends in Kind, Kinds, Tag or Tags, a member's with its underscore (`kind`,
# `dividedKinds`, `resultKind`, `kind_`).
# A number in a scalar member's place followed by another number is a list of something else
# (`{ 1, 4, 5, 6, 8 }`), not a row.
set(_kind_name "([A-Za-z0-9_]*[a-z0-9_](Kind|Tag)|[Kk]ind|[Tt]ag)s?_?")
set(_int_type "(std::)?(u?int[0-9]*_t|int|unsigned|char|short|long)")
set(_list_type "std::(initializer_list|span|vector|array)<[^;{}()]*>")
set(_ws "[ \t\r\n]*")
function(_check_kind_lists file _text)
  if(NOT _text MATCHES "[Kk]ind|[a-z0-9_]Tag|[Tt]ag")
    return()
  endif()
  set(_found)
  set(_name_end "[^A-Za-z0-9_]")
  # A kind name bound to numbers.
  string(REGEX MATCHALL "[^A-Za-z0-9_]${_kind_name}(\\[[^]]*\\])?${_ws}[:=]?${_ws}{${_ws}${_raw_value}"
    _hits "${_text}")
  list(APPEND _found ${_hits})
  # Given one: declared or defaulted (`std::uint8_t kind_ = 32;`, `auto kind = 51;`, a
  # parameter's default), assigned (`chosenKind = 32;`, `record.kindTag = 51;`), or a member
  # initialised (`: kind_(32)`). Assigned without a type, a name counts when it is `kind` or
  # `tag` or ends in Kind or Tag: `Kind = 44` in a list of field offsets is none.
  string(REGEX MATCHALL "(${_int_type}|auto)[ \t\r\n]+${_kind_name}${_ws}=${_ws}${_raw_value}"
    _hits "${_text}")
  list(APPEND _found ${_hits})
  string(REGEX MATCHALL
    "([;{}(,]|@SEMI@)${_ws}${_path}([A-Za-z0-9_]*[a-z0-9_](Kind|Tag)|kind|tag)_?${_ws}=${_ws}${_raw_value}${_ws}(@SEMI@|[,)}])"
    _hits "${_text}")
  list(APPEND _found ${_hits})
  string(REGEX MATCHALL "[:,]${_ws}[A-Za-z0-9_]*([Kk]ind|[Tt]ag)s?_${_ws}\\(${_ws}${_raw_value}${_ws}\\)"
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
        set(_closing "${_ws}(,${_ws}[^0-9 \t\r\n'`-]|})")
        if(_place EQUAL 0)
          set(_closing "${_ws},${_ws}[^0-9 \t\r\n'`-]")
        endif()
      endif()
      if(NOT _closing STREQUAL "")
        set(_row "{${_ws}")
        set(_before 0)
        while(_before LESS _place)
          # A member before it that is a number makes a list of numbers, not a row.
          string(APPEND _row "[^,{}()@0-9'` \t\r\n-][^,{}()@]*,${_ws}")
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
    string(REGEX REPLACE "(@SEMI@|[,)}])$" "" _hit "${_hit}")
    string(REGEX REPLACE "^([;{}(,]|@SEMI@)" "" _hit "${_hit}")
    string(REPLACE "`" "" _hit "${_hit}")
    string(STRIP "${_hit}" _hit)
    list(APPEND _faults "${file}: `${_hit}` lists kinds by their numbers")
  endforeach()
  set(_faults ${_faults} PARENT_SCOPE)
endfunction()

# A kind's number under a name of its own is still its number: a name that a file, or a header it
# includes from the tree, binds to a number (`constexpr std::uint8_t kCosPhi = 51;`,
# `const auto k = std::uint8_t{ 0x33 };`, `#define COS_PHI 51`, `enum { CosPhi = 51 };`) is
# marked `kCosPhi` throughout the file, which every rule here reads as a number. A loop's
# counter (`for (int k = 1; ...)`) and a kind name, which the rules above see for what it is,
# are not marked; neither is a name bound to a bound of the tag's byte.
function(_constants_in text_var out)
  set(_text "${${text_var}}")
  set(_names)
  string(REGEX REPLACE "for${_ws}\\([^@)]*" "for(" _text "${_text}")
  string(REGEX MATCHALL
    "(u?int[0-9]*_t|int|unsigned|char|short|long|auto|size_t)[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*${_ws}[={(]${_ws}${_cast}${_raw_value}${_ws}[)}]?${_ws}[@,)}]"
    _bound "${_text}")
  # Every enumerator of an enum that gives one a number: the ones after it count on from it.
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])enum([ \t\r\n][^{@]*)?{[^}]*}" _enums "${_text}")
  foreach(_enum ${_enums})
    if(_enum MATCHES "[A-Za-z_][A-Za-z0-9_]*${_ws}=${_ws}${_cast}${_raw_value}${_ws}[)}]?${_ws}[,}]")
      string(REGEX REPLACE "^[^{]*{|}$" "" _enumerators "${_enum}")
      string(REPLACE "," ";" _enumerators "${_enumerators}")
      foreach(_enumerator ${_enumerators})
        if(_enumerator MATCHES "^${_ws}([A-Za-z_][A-Za-z0-9_]*)${_ws}(=|$)")
          list(APPEND _bound "${CMAKE_MATCH_1} =")
        endif()
      endforeach()
    endif()
  endforeach()
  string(REGEX MATCHALL "#[ \t]*define[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t(]+${_cast}(${_literal})[ \t)}]*\n"
    _defines "${_text}")
  foreach(_define ${_defines})
    string(REGEX REPLACE "#[ \t]*define[ \t]+([A-Za-z0-9_]+)" "\\1 =" _define "${_define}")
    list(APPEND _bound "${_define}")
  endforeach()
  foreach(_binding ${_bound})
    if(_binding MATCHES "[^0-9A-Za-z_]25[56][^0-9A-Za-z_]*$")
      continue()
    endif()
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)${_ws}[={(]" _name "${_binding}")
    set(_name "${CMAKE_MATCH_1}")
    if(NOT _name MATCHES "^${_kind_name}$")
      list(APPEND _names ${_name})
    endif()
  endforeach()
  if(_names)
    list(REMOVE_DUPLICATES _names)
  endif()
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

# The same for a file, kept for the next file that includes it. Called from the top level.
function(_constants_of file out)
  if(NOT DEFINED _constants_of_${file})
    _plain_text(${file} _text)
    _constants_in(_text _names)
    set(_constants_of_${file} "${_names}" PARENT_SCOPE)
    set(_constants_of_${file} "${_names}")
  endif()
  set(${out} "${_constants_of_${file}}" PARENT_SCOPE)
endfunction()

# Marks the names in `_constants` (the file's, set by the caller) in the text held by `var`.
function(_mark_constants var)
  set(_text "${${var}}")
  set(_names)
  foreach(_name ${_constants})
    string(FIND "${_text}" "${_name}" _at)
    if(_at GREATER_EQUAL 0)
      list(APPEND _names ${_name})
    endif()
  endforeach()
  if(NOT _names)
    return()
  endif()
  list(JOIN _names "|" _names)
  # Twice: a name right after another loses the character between them to the first.
  foreach(_pass 1 2)
    string(REGEX REPLACE "(^|[^A-Za-z0-9_`])(${_names})([^A-Za-z0-9_`]|$)" "\\1`\\2`\\3" _text
      "${_text}")
  endforeach()
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

# A number put together from numbers is a number: a name bound to one, qualified (`Kinds::cosPhi`,
# `Numbers::CosPhi`, `KindNumber::CosPhi` of an enum class); two joined by arithmetic (`50 + 1`,
# `kPowerFactor + 1`); one in parentheses; a condition choosing between values of which one is
# a number (`leading ? 51 : 52`); a lambda whose body returns one, called where it stands. Each
# becomes one marked number holding its text (`50 + 1` between backquotes; a lambda reads
# `[] returning 51`), which every rule reads as a number. Not folded: a condition holding a call
# with arguments or a marked name, a lambda with more than its return.
set(_arithmetic "([-+*/%|&^]|<<|>>)")
set(_other_tail "[^?(){}@;,`]+")
set(_condition "([^?:(){}@;,=`]|[=!]=|\\(\\))+")
# A name qualified by its namespace, class or enum is the name (lines are read so).
function(_fold_qualified var)
  if("${${var}}" MATCHES "::`")
    string(REGEX REPLACE "((::)?([A-Za-z_][A-Za-z0-9_]*::)+)`([^`@]+)`" "`\\1\\4`" _text "${${var}}")
    set(${var} "${_text}" PARENT_SCOPE)
  endif()
endfunction()

function(_fold_numbers var)
  set(_text "${${var}}")
  _fold_qualified(_text)
  # Each kind of putting together is looked for only where its sign stands beside a number.
  string(FIND "${_text}" "}()" _called)
  foreach(_pass 1 2 3)
    set(_before "${_text}")
    if(_text MATCHES "\\([ \t]*(['`1-9]|0[0-9xXbB])")
      string(REGEX REPLACE "([^A-Za-z0-9_>'`])\\([ \t]*${_raw_value}[ \t]*\\)" "\\1@<\\2@>" _text
        "${_text}")
    endif()
    if(_text MATCHES "(`|[^A-Za-z_][0-9']|^[0-9'])[ \t]*([-+*/%|&^]|<<|>>)[ \t]*['`0-9]")
      string(REGEX REPLACE
        "([^A-Za-z0-9_.'`])${_raw_value}[ \t]*${_arithmetic}[ \t]*${_raw_value}([^A-Za-z0-9_.'`])"
        "\\1@<\\2 \\3 \\4@>\\5" _text "${_text}")
    endif()
    if(_text MATCHES "\\?[ \t]*['`1-9]|\\?[^?@]*:[ \t]*['`1-9]")
      string(REGEX REPLACE
        "([=(,{]|return)[ \t]*(${_condition})\\?[ \t]*${_raw_value}[ \t]*:[ \t]*(${_other_tail})"
        "\\1 @<\\2? \\4 : \\5@>" _text "${_text}")
      string(REGEX REPLACE
        "([=(,{]|return)[ \t]*(${_condition})\\?[ \t]*(([^?:(){}@;,`]|::)+):[ \t]*${_raw_value}([^A-Za-z0-9_.'`])"
        "\\1 @<\\2? \\4: \\6@>\\7" _text "${_text}")
    endif()
    if(_called GREATER_EQUAL 0)
      string(REGEX REPLACE
        "\\[[^]@]*\\][ \t]*(\\([^()]*\\))?[ \t]*(->[^{@]*)?{${_ws}return[ \t]+${_raw_value}[ \t]*@SEMI@${_ws}}\\(\\)"
        "@<[] returning \\3@>" _text "${_text}")
    endif()
    if(_text STREQUAL _before)
      break()
    endif()
    foreach(_mark 1 2 3 4 5 6)
      string(REGEX REPLACE "(@<[^@]*)`" "\\1" _text "${_text}")
    endforeach()
    string(REPLACE "@<" "`" _text "${_text}")
    string(REPLACE "@>" "`" _text "${_text}")
  endforeach()
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

# The functions that take a kind, by the place of that parameter: a parameter of an integer type
# with a kind name (`GetMedida(std::uint8_t tag, ...)`, `AgruparNivel(..., double to,
# std::uint8_t tag, ...)`). Those a header declares count in every file, those of a source file
# in that file: a helper of one file may share its name with another's. Adds the places to
# <prefix>_<name>.
set(_not_functions "for|if|while|switch|return|catch|sizeof|alignof|decltype|noexcept|int|void|bool|char|auto|unsigned|long|short|const|static_cast|function")
function(_learn_kind_places text_var prefix)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*${_ws}\\([^()]*\\)" _declarations "${${text_var}}")
  foreach(_declaration ${_declarations})
    if(NOT _declaration MATCHES "[(,]${_ws}(const[ \t]+)?${_int_type}[ \t\r\n]+${_kind_name}${_ws}[,)=]")
      continue()
    endif()
    string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _function "${_declaration}")
    if(_function MATCHES "^(${_not_functions})$")
      continue()
    endif()
    # The place: the commas before the parameter, those of template arguments left out.
    string(REGEX REPLACE "^[^(]*\\(" "" _parameters "${_declaration}")
    foreach(_depth 1 2 3)
      string(REGEX REPLACE "<[^<>]*>" "" _parameters "${_parameters}")
    endforeach()
    string(REPLACE "," ";" _parameters "${_parameters}")
    set(_place 0)
    foreach(_parameter ${_parameters})
      if(_parameter MATCHES "^${_ws}(const[ \t]+)?${_int_type}[ \t\r\n]+${_kind_name}${_ws}(=|\\)|$)")
        list(APPEND ${prefix}_${_function} ${_place})
        set(${prefix}_${_function} ${${prefix}_${_function}} PARENT_SCOPE)
        # The names as alternatives of a pattern, each ending in a bar.
        string(APPEND ${prefix}_names "${_function}|")
        set(${prefix}_names "${${prefix}_names}" PARENT_SCOPE)
      endif()
      math(EXPR _place "${_place} + 1")
    endforeach()
  endforeach()
endfunction()

macro(_learn_kind_functions)
  foreach(_folder ${_folders})
    file(GLOB_RECURSE _sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${_folder}/*.h)
    foreach(_source ${_sources})
      file(STRINGS ${SOURCE_DIR}/${_source} _takes REGEX "${_int_type}[ \t]+${_kind_name}[ \t]*[,)=]")
      if(_takes)
        _plain_text(${_source} _declared)
        _learn_kind_places(_declared _kind_places)
      endif()
    endforeach()
  endforeach()
endmacro()

# A number handed to a function in the place where it takes a kind, however deep the call
# stands in others and over however many lines (`AgruparNivel(routine, records, from, to, 51,
# 0, ...)`). Calls are read innermost first; each read call is then folded away, so that the
# commas of the calls around it count their own arguments.
function(_check_kind_arguments file _text)
  if(file MATCHES "\\.cpp$" AND _text MATCHES "${_int_type}[ \t\r\n]+${_kind_name}${_ws}[,)=]")
    _learn_kind_places(_text _local_places)
  endif()
  # Only where such a function is called.
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*${_ws}\\(" _called "${_text}")
  string(REGEX REPLACE "[^A-Za-z0-9_;]" "" _called "${_called}")
  # The first place of a name that takes a kind is the line rule's, but for what was put
  # together (a marked number holding more than a name).
  set(_first_places "")
  if(_text MATCHES "`[^`@]*[^A-Za-z0-9_:`@][^`@]*`")
    set(_first_places "|${_kind_call}")
  endif()
  list(FILTER _called INCLUDE REGEX "^(${_kind_places_names}${_local_places_names}${_first_places})$")
  if(NOT _called)
    return()
  endif()
  # A cast number is the number.
  string(REGEX REPLACE "(static_cast<[^<>]*>|${_int_name})[ \t]*[({][ \t]*${_raw_value}[ \t]*[)}]"
    "\\3" _text "${_text}")
  string(REGEX REPLACE "\\(${_int_name}\\)[ \t]*${_raw_value}" "\\2" _text "${_text}")
  foreach(_depth RANGE 16)
    if(NOT _text MATCHES "\\([^(){}]*\\)")
      break()
    endif()
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*${_ws}\\([^(){}]*['`0-9][^(){}]*\\)" _calls "${_text}")
    foreach(_call ${_calls})
      string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _function "${_call}")
      set(_places ${_kind_places_${_function}} ${_local_places_${_function}})
      if(_function MATCHES "^${_kind_call}$")
        list(APPEND _places 0)
      endif()
      if("${_places}" STREQUAL "")
        continue()
      endif()
      string(REGEX REPLACE "^[^(]*\\((.*)\\)$" "\\1" _arguments "${_call}")
      string(REPLACE "," ";" _arguments "${_arguments}")
      list(LENGTH _arguments _count)
      list(REMOVE_DUPLICATES _places)
      foreach(_place ${_places})
        if(_place GREATER_EQUAL _count)
          continue()
        endif()
        list(GET _arguments ${_place} _argument)
        string(STRIP "${_argument}" _argument)
        # The first place of a name the line rule reads already: a number or a name, each maybe
        # cast or qualified. What was put together is read here.
        if(_place EQUAL 0 AND _function MATCHES "^${_kind_call}$" AND
           _argument MATCHES "^(${_literal}|`[A-Za-z_][A-Za-z0-9_:]*`)$")
          continue()
        endif()
        if(_argument MATCHES "^${_raw_value}$")
          string(REPLACE "`" "" _argument "${_argument}")
          set(_shown "${_argument}")
          if(_place GREATER 0)
            set(_shown "..., ${_shown}")
          endif()
          math(EXPR _last "${_count} - 1")
          if(_place LESS _last)
            set(_shown "${_shown}, ...")
          endif()
          list(APPEND _faults "${file}: `${_function}(${_shown})` names a kind or instrument by its number or character")
        endif()
      endforeach()
    endforeach()
    string(REGEX REPLACE "\\([^(){}]*\\)" "_" _text "${_text}")
  endforeach()
  set(_faults ${_faults} PARENT_SCOPE)
endfunction()

set(_faults)
_learn_kind_functions()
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
    file(STRINGS ${SOURCE_DIR}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    if(NOT _exempt)
      # The names bound to numbers in the file and in the headers of the tree it includes.
      _plain_text(${_file} _plain)
      _constants_in(_plain _constants)
      set(_constants_of_${_file} "${_constants}")
      foreach(_line ${_includes})
        if(_line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"" AND EXISTS ${SOURCE_DIR}/${CMAKE_MATCH_1})
          _constants_of(${CMAKE_MATCH_1} _included)
          list(APPEND _constants ${_included})
        endif()
      endforeach()
      # The numbers put together, and the names the file binds to them (`kPowerFactor + 1`).
      _mark_constants(_plain)
      _fold_numbers(_plain)
      set(_more)
      if(_plain MATCHES "[={(]${_ws}`")
        _constants_in(_plain _more)
      endif()
      if(_more)
        list(APPEND _constants ${_more})
        _mark_constants(_plain)
        _fold_numbers(_plain)
      endif()
      set(_constants_seen "")
      if(_constants)
        list(JOIN _constants "|" _constants_seen)
        set(_constants_seen "|[^A-Za-z0-9_](${_constants_seen})([^A-Za-z0-9_]|$)")
      endif()
      _check_names(${_file})
      _check_kind_lists(${_file} "${_plain}")
      _check_kind_arguments(${_file} "${_plain}")
    endif()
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
