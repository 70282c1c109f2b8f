#pragma once
// User-visible texts of the wzd reader and writer, in English; the program shows them
// through its catalogue.
#include "texts/TextTable.h"

namespace logfile::wzd {

inline constexpr const char* kCantReadFile = N_("Can not read file.");
inline constexpr const char* kCantWriteFile = N_("Can not write file.");
inline constexpr const char* kCorruptedData =
    N_("File can not be opened as it contains corrupted data");
// %1: the file's name.
inline constexpr const char* kOutOfMemory =
    N_("There is not enough memory to open the log "
       "\"%1\". Close other logs or programs and try again.");
inline constexpr const char* kUseAdvanced =
    N_("Please use Lumarix Q56-II to read files and download data from Q56 Series II instruments.");

} // namespace logfile::wzd
