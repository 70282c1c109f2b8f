#include "app/DownloadProtocolTable.h"

#include "app/PacedRecorderProtocol.h"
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

instruments::Protocolo6250& Recorder(instruments::Protocolo& protocol)
{
    return static_cast<instruments::Protocolo6250&>(protocol);
}

} // namespace

const std::vector<DownloadProtocolRow>& DownloadProtocolTable()
{
    // Instruments without a row are answered "Instrument not supported".
    static const std::vector<DownloadProtocolRow> rows {
        // The recorder keeps the line of its identification: 500000 Bd with handshake.
        { '1', "XMODEM device", std::nullopt,
            [](TDialDescarga& dialog) -> std::unique_ptr<instruments::Protocolo> {
                auto protocol = std::make_unique<PacedRecorderProtocol>(
                    [&dialog](const std::function<void()>& step) { dialog.RunProtocolStep(step); });
                protocol->OnIdentity = dialog.Ident.OnIdentity;
                return protocol;
            },
            [](instruments::Protocolo& protocol) { Recorder(protocol).RestartRecording(); },
            [](instruments::Protocolo& protocol) { Recorder(protocol).EraseMemory(); }, {} },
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
