#pragma once
// User-visible texts of the wzd reader and writer, exactly as the program shows them.

namespace logfile::wzd {

inline constexpr const char* kCantReadFile = "Can not read file.";
inline constexpr const char* kCantWriteFile = "Can not write file.";
inline constexpr const char* kCorruptedData =
    "File can not be opened as it contains corrupted data";
inline constexpr const char* kUseAdvanced = "Please use Lumarix Q56-II to read files and download "
                                            "data from Q56 Series II instruments.";

} // namespace logfile::wzd
