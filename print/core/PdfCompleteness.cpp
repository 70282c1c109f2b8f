/*
 * Judges a PDF by its last bytes, working backwards. PdfEndsWhole reads up to 1024 bytes from the
 * end, strips the end marker, parses the offset in front of it and then reads a few bytes at that
 * offset to see whether a cross-reference section begins there. Reads go through pread, so the
 * descriptor's file position stays where the caller left it; a failed read gives false.
 */
#include "print/core/PdfCompleteness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace print {

namespace {

// The trailer's last lines are a few dozen bytes; readers look this far back for them too.
constexpr std::size_t kTailBytes = 1024;

bool readAt(int fd, char* into, std::size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, into, size, at);
        // Zero means the file ended before the wanted bytes and fails like an error; a short read
        // goes round again for the rest.
        if (n <= 0)
            return false;
        into += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

std::string_view trimmedBack(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string_view trimmedFront(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// "xref" for a table; "<number> <number> obj" for a cross-reference stream.
bool startsCrossReference(std::string_view text)
{
    if (text.starts_with("xref"))
        return true;
    // Each pass removes digits and exactly one space: "12 0 obj" becomes "0 obj", then "obj".
    for (int number = 0; number < 2; ++number) {
        const auto digits = std::find_if_not(text.begin(), text.end(),
            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        if (digits == text.begin() || digits == text.end() || *digits != ' ')
            return false;
        text.remove_prefix(static_cast<std::size_t>(digits - text.begin()) + 1);
    }
    return text.starts_with("obj");
}

} // namespace

bool PdfEndsWhole(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0 || info.st_size <= 0)
        return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    char tail[kTailBytes];
    const std::size_t tailSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kTailBytes));
    if (!readAt(fd, tail, tailSize, static_cast<off_t>(size - tailSize)))
        return false;
    std::string_view text = trimmedBack(std::string_view(tail, tailSize));
    if (!text.ends_with("%%EOF"))
        return false;
    text = trimmedBack(text.substr(0, text.size() - 5));
    const std::size_t keyword = text.rfind("startxref");
    if (keyword == std::string_view::npos)
        return false;
    const std::string_view number = trimmedFront(text.substr(keyword + 9));
    std::uint64_t offset = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), offset);
    // The number must fill all the text between keyword and marker; an empty or overflowing one
    // fails too.
    if (error != std::errc() || end != number.data() + number.size())
        return false;
    // Only the back of the tail was trimmed, so the keyword's index still counts from the tail's
    // start: in a 5000-byte file the tail starts at 3976 and index 1000 is byte 4976.
    const std::uint64_t trailerAt = size - tailSize + keyword;
    if (offset >= trailerAt)
        return false;
    char at[32] = {};
    const std::size_t atSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizeof at, size - offset));
    return readAt(fd, at, atSize, static_cast<off_t>(offset)) &&
        startsCrossReference(std::string_view(at, atSize));
}

} // namespace print
