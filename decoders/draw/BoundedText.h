#pragma once
// A fixed-capacity byte string for the screens' printf-like patterns, formatted without the
// locale so that a German desktop still draws "230.12". Whatever does not fit is dropped.
#include <charconv>
#include <cstddef>
#include <string_view>

namespace draw {

class BoundedText {
public:
    static constexpr std::size_t kCapacity = 64;

    BoundedText& Append(std::string_view text)
    {
        for (char c : text)
            Push(c);
        return *this;
    }
    BoundedText& Push(char c)
    {
        if (size_ < kCapacity)
            bytes_[size_++] = c;
        return *this;
    }
    // "%u", "%02u", "%3u" (zeroPad false pads with blanks), "%i".
    BoundedText& Integer(long long value, int width = 0, bool zeroPad = true)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        for (int n = int(end - digits); n < width; ++n)
            Push(zeroPad ? '0' : ' ');
        return Append(std::string_view(digits, std::size_t(end - digits)));
    }
    // "%.Nf", or "%+.Nf" with forceSign.
    BoundedText& Fixed(double value, unsigned decimals, bool forceSign = false)
    {
        char digits[48];
        const auto result = std::to_chars(
            digits, digits + sizeof digits, value, std::chars_format::fixed, int(decimals));
        if (result.ec != std::errc())
            return *this;
        if (forceSign && digits[0] != '-')
            Push('+');
        return Append(std::string_view(digits, std::size_t(result.ptr - digits)));
    }
    void Truncate(std::size_t size)
    {
        if (size < size_)
            size_ = size;
    }
    void Replace(char from, char to)
    {
        for (std::size_t i = 0; i < size_; ++i)
            if (bytes_[i] == from)
                bytes_[i] = to;
    }
    std::string_view View() const { return { bytes_, size_ }; }
    std::size_t Size() const { return size_; }

private:
    char bytes_[kCapacity];
    std::size_t size_ = 0;
};

} // namespace draw
