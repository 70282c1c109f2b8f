// Writes the golden screen images, or turns screen bitmaps into PNG files.
#include "decoders/draw/SavedScreenRenderer.h"
#include "tools/screenpng/ScreenSamples.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Fails both when the bytes are not a readable BMP and when the PNG cannot be written. The
// conversion makes the PNG a palette image of eight bits a pixel.
bool SavePng(const QByteArray& bmp, const QString& path)
{
    QImage image;
    if (!image.loadFromData(bmp, "BMP"))
        return false;
    return image.convertToFormat(QImage::Format_Indexed8).save(path, "PNG");
}

int WriteSamples(const QString& folder)
{
    QDir().mkpath(folder);
    draw::SavedScreenRenderer renderer;
    std::vector<std::uint8_t> bmp(draw::kScreenBmpSize);
    // The renderer is given this one buffer before the loop and every sample is written over the
    // last, so the vector must keep its size and outlive the renderer's use of it.
    renderer.SetScreenBmpOutput(bmp);
    for (const auto& sample : draw::samples::GoldenSamples()) {
        renderer.RenderSavedScreen(sample.record);
        renderer.WriteScreenBmp();
        const QString path = folder + "/" + QString::fromStdString(sample.name) + ".png";
        // QByteArray takes a copy of the pixels here, so the next round may overwrite the buffer.
        if (!SavePng(QByteArray(reinterpret_cast<const char*>(bmp.data()), qsizetype(bmp.size())),
                path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            // Stops at the first failure, which is also where a folder that could not be made
            // shows up.
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

// The sample records themselves, as a seed corpus for the fuzzer.
int WriteRecords(const QString& folder)
{
    QDir().mkpath(folder);
    for (const auto& sample : draw::samples::GoldenSamples()) {
        // The file holds the bare record bytes with nothing before or after them, and a short
        // write counts as a failure.
        QFile file(folder + "/" + QString::fromStdString(sample.name) + ".rec");
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(sample.record.data()),
                qint64(sample.record.size())) != qint64(sample.record.size()))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when constructed; this way
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--samples") == 0)
        return WriteSamples(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--records") == 0)
        return WriteRecords(QString::fromLocal8Bit(argv[2]));
    if (argc < 2) {
        std::fprintf(
            stderr, "usage: screenpng --samples <folder> | --records <folder> | <screen.bmp>...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        const QFileInfo info(file);
        if (!file.open(QIODevice::ReadOnly) ||
            !SavePng(file.readAll(), info.path() + "/" + info.completeBaseName() + ".png")) {
            std::fprintf(stderr, "cannot convert %s\n", argv[i]);
            // A bad file does not stop the rest, but the exit status remembers it.
            status = 1;
        }
    }
    return status;
}
