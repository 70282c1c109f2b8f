#pragma once
// Builds analyser log-store files frame by frame with the analyser library's own frame
// builder, for the decoder tests and the reports read from decoded logs alike.
#include "q5xlib/LogStoreFrameBuilder.h"
#include "q5xlib/LogStoreItems.h"

#include <array>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace logstore_image {

using q5x::ItemWord;

// A log store built item by item with the library's frame builder.
class Store {
public:
    Store() { b_.Restart(); }

    // Header with raw wiring code (negative: none) and (id, index, gain, offset) quantities.
    Store& Header(
        int wiring, const std::vector<std::tuple<std::uint16_t, unsigned, float, float>>& q)
    {
        b_.BeginFrame();
        if (wiring >= 0)
            b_.PutWiring(static_cast<std::uint8_t>(wiring));
        b_.PutStartDate(2024, 3, 9);
        b_.PutStartTime(12, 0, 0, 0);
        for (auto [id, index, gain, offset] : q)
            b_.PutQuantityScale(ItemWord(id, index), gain, offset);
        return Close(0, static_cast<std::uint16_t>((wiring >= 0 ? 3 : 2) + q.size()));
    }
    Store& Trend(std::uint64_t ms,
        const std::vector<std::tuple<std::uint16_t, unsigned, std::uint16_t,
            std::array<std::uint16_t, 3>>>& items)
    {
        b_.BeginFrame();
        b_.PutRecordTime(ms);
        for (auto [id, index, status, v] : items)
            b_.PutQuantityValues(ItemWord(id, index), status, v[0], v[1], v[2]);
        return Close(0, static_cast<std::uint16_t>(1 + items.size()));
    }
    Store& Event(
        std::uint16_t id, unsigned phase, std::uint64_t ms, float value, std::uint32_t duration)
    {
        b_.BeginFrame();
        b_.PutEventTime(phase, ms);
        b_.PutEvent(id, phase, value, duration);
        return Close(phase, 3);
    }
    Store& Samples(
        std::uint64_t us, const std::vector<std::pair<std::uint16_t, unsigned>>& channels)
    {
        b_.BeginFrame();
        b_.PutSampleTime(us);
        for (auto [id, index] : channels)
            b_.PutQuantityValues(ItemWord(id, index), 1, 10, 30, 20);
        return Close(0, static_cast<std::uint16_t>(1 + channels.size()));
    }
    // A trend frame of one item of any word, values as given.
    Store& AnyItem(std::uint16_t word, std::array<std::uint16_t, 3> v)
    {
        b_.BeginFrame();
        b_.PutRecordTime(1);
        b_.PutQuantityValues(word, 0, v[0], v[1], v[2]);
        return Close(0, 2);
    }
    Store& Raw(const std::vector<std::uint8_t>& bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }
    // Where frame n (from 0, the header) begins, and where it ends after its trailer.
    std::pair<std::size_t, std::size_t> frame(std::size_t n) const { return frames_.at(n); }

private:
    Store& Close(unsigned index, std::uint16_t items)
    {
        b_.CloseFrame(index, items);
        frames_.emplace_back(bytes_.size(), bytes_.size() + b_.Frame().size());
        bytes_.insert(bytes_.end(), b_.Frame().begin(), b_.Frame().end());
        return *this;
    }
    q5x::LogStoreFrameBuilder b_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::pair<std::size_t, std::size_t>> frames_;
};

} // namespace logstore_image
