#include "model/MapaDeBits.h"

#include "model/RecordReadError.h"

#include <cstring>

namespace {

template<class T> T readValue(std::FILE* file)
{
    T value;
    if (std::fread(&value, sizeof value, 1, file) != 1)
        throw RecordReadError("short read in a screen bitmap entry");
    return value;
}

// Bytes left between the file position and its end; unknown for unseekable streams.
long remainingBytes(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end - here;
}

} // namespace

void MapaDeBits::Write(std::FILE* file) const
{
    const std::uint32_t size = bytes.size();
    std::fwrite(&kindTag, 1, 1, file);
    std::fwrite(&time, sizeof time, 1, file);
    std::fwrite(&size, sizeof size, 1, file);
    if (size)
        std::fwrite(bytes.data(), 1, size, file);
}

void MapaDeBits::Read(std::FILE* file)
{
    const auto stamp = readValue<double>(file);
    const auto size = readValue<std::uint32_t>(file);
    // A corrupt size must not make us allocate gigabytes for a file that cannot hold them.
    const long left = remainingBytes(file);
    if (left >= 0 && static_cast<unsigned long>(left) < size)
        throw RecordReadError("screen bitmap larger than the rest of the file");
    unbounded_array<std::uint8_t> buffer;
    buffer.resize(size);
    if (size && std::fread(buffer.data(), 1, size, file) != size)
        throw RecordReadError("short read in a screen bitmap entry");
    time = stamp;
    bytes = std::move(buffer);
}
