#include "app/DownloadProtocolTable.h"

#include "instruments/Protocolo6280.h"

const std::vector<DownloadProtocolRow>& DownloadProtocolTable()
{
    // Instruments without a row are answered "Instrument not supported".
    static const std::vector<DownloadProtocolRow> rows {
        // The logger speaks on the line the identification left: 115200 Bd, no handshake.
        { 'F', "DX6280", std::nullopt,
            [](TDialDescarga&) { return std::make_unique<instruments::Protocolo6280>(); }, {}, {},
            {} },
    };
    return rows;
}
