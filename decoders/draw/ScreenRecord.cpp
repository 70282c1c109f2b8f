/*
 * Copies a record in and hands out views of its fields, cut off at the record's end.
 */
#include "decoders/draw/ScreenRecord.h"

#include <algorithm>

namespace draw {

void ScreenRecord::Assign(std::span<const std::uint8_t, kScreenRecordSize> bytes)
{
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

std::string_view ScreenRecord::Text(std::size_t offset, std::size_t size) const
{
    if (offset >= bytes_.size())
        return {};
    // The offset is below the size here, so the subtraction cannot wrap: 20 bytes at 700 become
    // 12.
    size = std::min(size, bytes_.size() - offset);
    return { reinterpret_cast<const char*>(bytes_.data() + offset), size };
}

std::span<std::uint8_t> ScreenRecord::Field(std::size_t offset, std::size_t size)
{
    // Writes through this view change the record itself.
    if (offset >= bytes_.size())
        return {};
    return std::span<std::uint8_t>(bytes_).subspan(offset, std::min(size, bytes_.size() - offset));
}

} // namespace draw
