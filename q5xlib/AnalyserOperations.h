#pragma once

#include "q5xlib/AnalyserLink.h"
#include "q5xlib/DrexoQ5x.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace q5x {

// The exchanges behind the download, screen, limit and conversion exports, called once the
// export's own checks have passed and its files are open.
Q5xErrorCode DownloadLogStore(AnalyserLink& link, std::FILE* logStore, const std::string& folder);
// screen: null for the screen the analyser shows now.
Q5xErrorCode DownloadScreen(
    AnalyserLink& link, std::FILE* bitmap, const std::string& folder, const char* screen);
Q5xErrorCode WriteScreenList(AnalyserLink& link, std::FILE* list);
Q5xErrorCode ProgramLimitFile(AnalyserLink& link, std::FILE* limitFile, int slot);

// The limit set a limit file holds in its first entry of type 2; fails with 13 for a file
// that is no limit file and 14 for one without a whole set.
struct LimitSet {
    std::string name;
    std::vector<std::uint8_t> data;
};
Q5xErrorCode ReadLimitSet(std::FILE* limitFile, LimitSet& set);
Q5xErrorCode ConvertTrendsToCsv(std::FILE* logStore, const std::string& outputFolder);
Q5xErrorCode ConvertEventsToCsv(std::FILE* logStore, const std::string& outputFolder);

} // namespace q5x
