/*
 * Builds a window title from a path and a measurement name.
 */
#include "model/UtilCaption.h"

#include <libintl.h>

#include <atomic>
#include <filesystem>

std::string LogWindowTitle(const std::string& path, const std::string& measurementName)
{
    // Atomic, so that titles made on several threads at once do not share a number.
    static std::atomic<unsigned> unnamedLogs { 0 };

    std::string title = std::filesystem::path(path).filename().string();
    if (measurementName != "0" && path.find(measurementName) == std::string::npos)
        title = measurementName + " -- " + title;
    if (title == "0")
        title = gettext("Recorded data ") + std::to_string(++unnamedLogs);
    return title;
}
