#include "app/DownloadProtocolTable.h"

const std::vector<DownloadProtocolRow>& DownloadProtocolTable()
{
    // Instruments without a row are answered "Instrument not supported".
    static const std::vector<DownloadProtocolRow> rows {};
    return rows;
}
