#pragma once
// Little-endian reads from a file image held in memory. Every read is checked against the
// bytes left, so a short or lying file ends in CorruptFileError instead of an overrun.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace logfile {

// Raised for every way a file image can fail to match its layout; what() is the text shown.
class CorruptFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryCursor {
public:
    BinaryCursor(const void* data, std::size_t size)
        : pos_(static_cast<const unsigned char*>(data)), end_(pos_ + size)
    {
    }

    std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }
    bool atEnd() const { return pos_ == end_; }

    template<typename T> T read()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        static_assert(std::endian::native == std::endian::little, "file images are little-endian");
        need(sizeof(T));
        T value;
        std::memcpy(&value, pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }
    std::int16_t i16() { return read<std::int16_t>(); }
    float f32() { return read<float>(); }
    double f64() { return read<double>(); }

    // n consecutive values straight into dest (no per-value bounds test).
    template<typename T> void readArray(T* dest, std::size_t n)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (n > remaining() / sizeof(T))
            fail();
        if (n == 0) // dest may be the null storage of an empty array
            return;
        std::memcpy(dest, pos_, n * sizeof(T));
        pos_ += n * sizeof(T);
    }

    std::string_view bytes(std::size_t n)
    {
        need(n);
        std::string_view view(reinterpret_cast<const char*>(pos_), n);
        pos_ += n;
        return view;
    }

    void skip(std::size_t n)
    {
        need(n);
        pos_ += n;
    }

    // A count that announces `n` items of at least `itemBytes` each must fit in what is left,
    // so a lying count can never drive a large allocation.
    void requireItems(std::uint64_t n, std::size_t itemBytes) const
    {
        if (itemBytes != 0 && n > remaining() / itemBytes)
            fail();
    }

    [[noreturn]] static void fail();

private:
    void need(std::size_t n) const
    {
        if (n > remaining())
            fail();
    }

    const unsigned char* pos_;
    const unsigned char* end_;
};

} // namespace logfile
