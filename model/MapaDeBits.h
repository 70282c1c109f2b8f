#pragma once
// A stored instrument screen: the bytes of a bitmap file.
#include "model/Base.h"
#include "model/UnboundedArray.h"

#include <cstdint>
#include <cstdio>

struct MapaDeBits : Base {
    static constexpr std::uint8_t KindTag = 'B';
    static constexpr RecordLayout Layout = RecordLayout::MapaDeBits;

    unbounded_array<std::uint8_t> bytes; // its count is the size of the bitmap

    MapaDeBits() { kindTag = KindTag; }

    // The bitmap entry of a wzd file: tag byte, 8-byte time stamp, 32-bit size, the bytes.
    void Write(std::FILE* file) const;
    // Reads the time stamp, the size and the bytes after the tag byte. Throws
    // RecordReadError on a short read or a size larger than the rest of the file, leaving
    // the record unchanged.
    void Read(std::FILE* file);

    template<class Self, class V> static void visitLayout(Self& self, V& v)
    {
        Base::visitLayout(self, v);
        v.unbounded("bytes", self.bytes);
    }
};

// The record kinds of this file, gathered in model/Records.h for the kind table: a new class here
// adds its line. X(class)
// clang-format off
#define LUMARIX_MAPA_DE_BITS_KINDS(X) \
    X(MapaDeBits)
// clang-format on
