#include "app/DownloadProtocolTable.h"

#include "app/TDialDescarga.h"
#include "instruments/Protocolo582.h"
#include "instruments/Protocolo6280.h"

namespace {

std::unique_ptr<instruments::Protocolo> CreateClampMeterDownload(TDialDescarga& dialog)
{
    auto download = std::make_unique<instruments::Protocolo582>();
    download->OnAreas = [&dialog](bool area1, bool area2, bool area3) {
        dialog.OnAreasOffered(area1, area2, area3);
    };
    // The texts go where the identification puts them: the main window's identity.
    download->OnIdentity = dialog.Ident.OnIdentity;
    download->OnNotResponding = [&dialog] {
        if (dialog.ShowMessage)
            dialog.ShowMessage(dialog.Text("Cadena582NotResponding"), QStringLiteral("Lumarix"),
                QMessageBox::Critical);
    };
    return download;
}

} // namespace

const std::vector<DownloadProtocolRow>& DownloadProtocolTable()
{
    // Instruments without a row are answered "Instrument not supported".
    static const std::vector<DownloadProtocolRow> rows {
        // The logger speaks on the line the identification left: 115200 Bd, no handshake.
        { 'F', "DX6280", std::nullopt,
            [](TDialDescarga&) { return std::make_unique<instruments::Protocolo6280>(); }, {}, {},
            {} },
        { '3', nullptr, SerialLineSetup { 115200, true }, CreateClampMeterDownload, {}, {},
            [](instruments::Protocolo& download, int area) {
                static_cast<instruments::Protocolo582&>(download).SelectArea(area);
            } },
    };
    return rows;
}
