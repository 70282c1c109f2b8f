#pragma once
// Small logs for log-window tests: records of given kinds one minute apart, and stored screens.
#include "logwindow/LogWindowHost.h"
#include "logwindow/TVen.h"
#include "model/MapaDeBits.h"
#include "model/RecordOperations.h"
#include "model/Records.h"

#include <QBuffer>
#include <QImage>
#include <QMdiArea>

#include <functional>
#include <memory>
#include <string_view>

namespace taggedlog {

constexpr double Start = 45000.0;
constexpr double Minute = 1.0 / 1440;

// A window of one-minute records on channel 1 with the kind tags of `tags`, from Start. Each
// record goes through `fill` before it is added; the window is prepared afterwards.
inline TVen* TaggedLog(LogWindowHost& host, QMdiArea& area, std::string_view tags,
    const std::function<void(Base&)>& fill = {})
{
    auto* window = new TVen(host);
    area.addSubWindow(window);
    window->Config.interval = Minute;
    double time = Start;
    for (char tag : tags) {
        Base* record = MakeRecord(std::uint8_t(tag)).release();
        record->time = time;
        record->channelMask = 0x01;
        if (tag == 'M')
            static_cast<Medida*>(record)->sizeArrays(1);
        if (fill)
            fill(*record);
        window->Records.Add(RecordPtr(record));
        time += Minute;
    }
    window->PrepararVistas();
    return window;
}

// A stored screen: a white bitmap file of the given size.
inline std::unique_ptr<MapaDeBits> ScreenBitmap(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    auto screen = std::make_unique<MapaDeBits>();
    screen->bytes.resize(std::uint32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), screen->bytes.begin());
    return screen;
}

} // namespace taggedlog
