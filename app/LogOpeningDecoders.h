#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct LogDocument;

// The instrument decoders and the analyser log-store reader, installed by the download
// subsystem when it is built. A missing one means logs of that kind open nothing.
struct LogOpeningDecoders {
    // Analyser log-store file into the document (instrument type '4'); false on failure,
    // reported by the reader.
    std::function<bool(const QString& path, LogDocument& log)> readLogStore;
    // One BMP file appended to the document's screens.
    std::function<void(const QString& path, LogDocument& log)> loadScreenBitmap;
    // Memory images of a serial download; the time base only matters to the recorder.
    std::function<bool(LogDocument& log, const QByteArray& image, double timeBase)> decodeRecorder;
    std::function<bool(LogDocument& log, const QByteArray& image)> decodeClampMeter;
    std::function<bool(LogDocument& log, const QByteArray& image)> decodeLogger;

    static LogOpeningDecoders& installed();
};
