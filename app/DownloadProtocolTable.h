#pragma once
// The download protocols the download dialog can run, one row per instrument type code. An
// instrument's protocol joins the dialog by adding its row in DownloadProtocolTable.cpp.
#include "instruments/Protocolo.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDialDescarga;

// How the port is set for a probe or a download.
struct SerialLineSetup {
    qint32 baudRate;
    bool handshake; // DTR and RTS handshake; false: no flow control
};

struct DownloadProtocolRow {
    char code; // instrument type code reported by the identification
    const char* logLine; // logged when the protocol starts; nullptr for none
    // Set when the download needs its own line; otherwise the port stays as the
    // identification left it.
    std::optional<SerialLineSetup> line;
    std::function<std::unique_ptr<instruments::Protocolo>(TDialDescarga& dialog)> create;
    // The recorder's closing commands after its download (empty for other instruments):
    // both end with the protocol's OnFinished.
    std::function<void(instruments::Protocolo&)> restartRecording;
    std::function<void(instruments::Protocolo&)> eraseMemory;
    // The clamp meter's choice of recording area 1 to 3.
    std::function<void(instruments::Protocolo&, int area)> selectArea;
};

const std::vector<DownloadProtocolRow>& DownloadProtocolTable();
