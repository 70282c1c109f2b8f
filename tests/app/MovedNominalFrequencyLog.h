#pragma once
// A wzd log whose wave event was recorded under one nominal frequency while its frequency
// records measure another, which opening the log takes as its nominal frequency.
#include "logfile/WzdWriter.h"
#include "model/EventoVelka.h"
#include "model/LogDocument.h"
#include "model/UnbalanceVn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

struct MovedNominalFrequency {
    float recordedUnder; // Hz, the file's nominal frequency
    std::uint32_t cycles;
    std::uint32_t samplesPerCycle;
    float measured; // Hz, the mean of the frequency records
    float movedTo; // Hz, what opening makes the nominal frequency
};

// Every sample its own value, so that a sample lost, moved or zeroed is seen.
inline double MovedLogSample(unsigned channel, std::uint32_t j)
{
    return 1000.0 * channel + j + 0.25;
}
inline double MovedLogSampleTime(std::uint32_t j)
{
    return j * 1e-4;
}

inline void WriteMovedNominalFrequencyLog(
    const std::filesystem::path& path, const MovedNominalFrequency& moved)
{
    constexpr double start = 45000.5; // days
    LogDocument log;
    log.Config.instrumentType = Instrument::AnalyserLogStore;
    log.Config.FNom = moved.recordedUnder;
    for (int i = 0; i < 3; ++i) {
        auto frequency = std::make_unique<Frecuencia>();
        frequency->time = start + i / 1440.0;
        frequency->minValue = frequency->maxValue = frequency->avgValue = moved.measured;
        log.Records.Add(RecordPtr(frequency.release()));
    }
    auto wave = std::make_unique<EventoVelka>(
        static_cast<int>(moved.cycles), static_cast<int>(moved.samplesPerCycle), 3);
    wave->time = start + 1.5 / 1440.0;
    const std::uint32_t samples = moved.cycles * moved.samplesPerCycle;
    for (std::uint32_t j = 0; j < samples; ++j) {
        wave->timeAxis[j] = MovedLogSampleTime(j);
        for (unsigned ch = 0; ch < 8; ++ch)
            wave->waves[ch].samples[j] = MovedLogSample(ch, j);
    }
    log.Records.Add(RecordPtr(wave.release()));
    ASSERT_TRUE(logfile::SaveWzdFile(path, log));
}

// The log's one wave event holds every sample the file was written with, each in its place.
inline void ExpectEverySampleOfTheMovedLog(
    const LogDocument& log, const MovedNominalFrequency& moved)
{
    const EventoVelka* wave = nullptr;
    for (std::uint32_t i = 0; i < log.Records.Count(); ++i)
        if (log.Records.Get(i)->kindTag == EventoVelka::KindTag)
            wave = static_cast<const EventoVelka*>(log.Records.Get(i));
    ASSERT_NE(wave, nullptr);
    const std::uint32_t samples = moved.cycles * moved.samplesPerCycle;
    ASSERT_EQ(wave->timeAxis.size(), samples);
    ASSERT_EQ(wave->waves.size(), 8u);
    std::optional<std::uint32_t> wrong;
    for (std::uint32_t j = 0; j < samples && !wrong; ++j) {
        if (wave->timeAxis[j] != MovedLogSampleTime(j))
            wrong = j;
        for (unsigned ch = 0; ch < 8; ++ch)
            if (wave->waves[ch].samples.size() != samples ||
                wave->waves[ch].samples[j] != MovedLogSample(ch, j))
                wrong = j;
    }
    EXPECT_FALSE(wrong) << "sample " << wrong.value_or(0);
}
