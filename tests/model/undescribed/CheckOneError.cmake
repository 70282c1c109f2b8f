# A layout added as a maintainer starts one: its value, its class with the list of its kinds,
# gathered with the others, and no description yet. The model's headers are copied to WORK and
# the layout planted there; compiling the kind table (cmake -DCOMPILER=... -DSOURCE_DIR=...
# -DWORK=... -P) must stop at exactly one error, the one that names the missing description.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE_DIR}/model DESTINATION ${WORK})

function(_plant file anchor replacement)
  file(READ ${WORK}/model/${file} _text)
  string(FIND "${_text}" "${anchor}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "model/${file} no longer holds `${anchor}`: the planted layout needs a new place")
  endif()
  string(REPLACE "${anchor}" "${replacement}" _text "${_text}")
  file(WRITE ${WORK}/model/${file} "${_text}")
endfunction()

_plant(Base.h "    Count, // not a layout" "    Planted,\n    Count, // not a layout")
_plant(Records.h "#include \"model/Base.h\"\n" "#include \"model/Base.h\"\n#include \"model/Planted.h\"\n")
_plant(Records.h "    LUMARIX_BASE_KINDS(X) \\" "    LUMARIX_BASE_KINDS(X) \\\n    X(Planted) \\")
file(WRITE ${WORK}/model/Planted.h [=[
#pragma once
#include "model/Base.h"

#include <cstdint>

struct Planted : Base {
    static constexpr std::uint8_t KindTag = 200;
    static constexpr RecordLayout Layout = RecordLayout::Planted;
    float value = 0;

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("value", self.value);
    }
};
]=])

execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${WORK} -I${SOURCE_DIR} ${WORK}/model/KindFacts.cpp
  RESULT_VARIABLE _result ERROR_VARIABLE _errors OUTPUT_VARIABLE _output)
file(REMOVE_RECURSE ${WORK})
string(REGEX MATCHALL "error:" _each "${_errors}")
list(LENGTH _each _count)
if(_result EQUAL 0 OR NOT _count EQUAL 1 OR
   NOT _errors MATCHES "without its LayoutDescription" OR
   NOT _errors MATCHES "LayoutDescription<RecordLayout::Planted>")
  message(FATAL_ERROR "expected one error naming the missing description, got ${_count}:\n${_errors}")
endif()
