#pragma once
// The identity of the instrument behind a log. Texts are fixed 8-bit fields (Windows-1252),
// padded with blanks.
#include "model/Base.h"
#include "model/BuildNumber.h"

#include <array>
#include <cstdint>

struct Info : Base {
    static constexpr std::uint8_t KindTag = 'l';
    static constexpr RecordLayout Layout = RecordLayout::Info;

    std::uint32_t programVersion = BuildNumber;
    std::array<char, 18> model;
    std::array<char, 11> firmware;
    std::array<char, 12> serial;

    Info()
    {
        kindTag = KindTag;
        model.fill(' ');
        firmware.fill(' ');
        serial.fill(' ');
    }

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.scalar("programVersion", self.programVersion);
        v.text("model", self.model);
        v.text("firmware", self.firmware);
        v.text("serial", self.serial);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_INFO_KINDS(X) \
    X(Info)
// clang-format on
