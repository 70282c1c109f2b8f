#pragma once
// Small logs made in memory for the event pages: records one per tag, a fixed step apart, and
// stored screens as bitmap files.
#include "model/ChannelMask.h"
#include "model/MapaDeBits.h"
#include "model/Medida.h"
#include "model/RecordList.h"
#include "model/RecordOperations.h"
#include "model/Transitorio.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace madelogs {

// One record of kind `tag` per character, from `start` on, `step` days apart, on channel 1;
// a measurement ('M') holds one value per array.
inline void AddTaggedRecords(qz::vector& records, std::string_view tags, double start, double step)
{
    double time = start;
    for (char tag : tags) {
        RecordPtr record = MakeRecord(std::uint8_t(tag));
        record->time = time;
        record->channelMask = 0x01;
        if (tag == 'M')
            static_cast<Medida&>(*record).sizeArrays(1);
        records.Add(std::move(record));
        time += step;
    }
}

// A stored screen: the bytes of a `width` x `height` bitmap file of one colour.
inline std::unique_ptr<MapaDeBits> BitmapScreen(int width, int height, QColor fill = Qt::white)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(fill);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    auto screen = std::make_unique<MapaDeBits>();
    screen->bytes.resize(std::uint32_t(bmp.size()));
    std::copy(bmp.begin(), bmp.end(), screen->bytes.begin());
    return screen;
}

// A transient at `time` of sixteen samples (0, 1, 2, 3, ...) on each channel of `mask`.
inline void AddTransient(qz::vector& records, double time, std::uint8_t mask)
{
    auto transient = records.Arena().New<Transitorio>();
    transient->time = time;
    transient->channelMask = mask;
    for (unsigned c = 0; c < 8; ++c)
        if (TestChannelBit(c, mask)) {
            transient->samples[c].resize(16);
            for (std::uint32_t k = 0; k < 16; ++k)
                transient->samples[c][k] = float(k % 4);
        }
    transient->sampleCount = 16;
    records.Add(std::move(transient));
}

} // namespace madelogs
