#include "q5xlib/AnalyserOperations.h"

// These exchanges are not built yet. Each fails with a code, so no caller can take an
// empty file for a finished download, screen, limit set or conversion.

namespace q5x {

Q5xErrorCode DownloadLogStore(AnalyserLink&, std::FILE*, const std::string&)
{
    return Q5X_COMMUNICATION_ERROR;
}

Q5xErrorCode DownloadScreen(AnalyserLink&, std::FILE*, const std::string&, const char*)
{
    return Q5X_COMMUNICATION_ERROR;
}

Q5xErrorCode WriteScreenList(AnalyserLink&, std::FILE*)
{
    return Q5X_COMMUNICATION_ERROR;
}

Q5xErrorCode ProgramLimitFile(AnalyserLink&, std::FILE*, int)
{
    return Q5X_COMMUNICATION_ERROR;
}

Q5xErrorCode ConvertTrendsToCsv(std::FILE*, const std::string&)
{
    return Q5X_NO_USABLE_DATA;
}

Q5xErrorCode ConvertEventsToCsv(std::FILE*, const std::string&)
{
    return Q5X_NO_USABLE_DATA;
}

} // namespace q5x
