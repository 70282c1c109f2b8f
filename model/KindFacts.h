#pragma once
// What the views know of each record kind: one row per kind, keyed by its class, in
// KindFacts.cpp. The names, the scaling, the record walk's counters, chart marks and
// exponents, the event views' mark, the export's cells, the statistics page's list item,
// preparation and value, its part in the harmonic scale conversion and in the EN 50160
// evaluation, the spreadsheet layout its grid and printout share, the report sections it
// fills, the re-aggregations that divide it and its box on a chart page are its columns; code
// outside the model reads them here instead of switching on the kind. A kind without a row has
// no display name, is not counted and its values are shown as stored.
#include "model/KindColumns.h"
#include "model/RecordKinds.h"
#include "model/SheetLayout.h"

#include <cstdint>
#include <span>

enum KindFlag : std::uint8_t {
    KindPlain = 0,
    // Values are divided by 10 to the channel's display exponent before they are drawn.
    KindScaled = 1,
    // One system value in slot 0 stands for every channel.
    KindSingleValue = 2,
    // The Power page's Max, Avg and Min choice applies to its series wherever it is drawn.
    KindPowerSeries = 4,
    // A trend record: a log holding one offers the trend export.
    KindTrend = 8,
    // An event with a duration: a log holding one shows the spreadsheet's Duration column.
    KindTimedEvent = 16,
};

// The counters a kind's records are tallied in: all of them, and separately those with a
// voltage or a current channel; -1 where the kind has no such counter.
struct KindCounters {
    int all = -1;
    int voltage = -1;
    int current = -1;
};

struct KindFacts {
    std::uint8_t flags = KindPlain;
    std::uint16_t report = ReportNone; // ReportShare bits
    std::uint8_t divided = DividedNowhere; // RegroupDivision bits
    // Display name: the main text of nameKey, the untranslated nameFixed, then the main text of
    // nameSecondKey; pieces that are null are left out.
    const char* nameKey = nullptr;
    const char* nameFixed = nullptr;
    const char* nameSecondKey = nullptr;
    SurveyRule survey {};
    EventMark eventMark = EventMark::None;
    ExportCells exportCells {};
    StatsGroup statsGroup = StatsGroup::None;
    StatsValue statsValue = StatsValue::None;
    StatsListing statsListing {};
    HarmonicScaleRole harmonicScale = HarmonicScaleRole::None;
    En50160Role en50160 = En50160Role::None;
    sheet::SheetLayout sheetLayout {};
    PageBox pageBox {};

    constexpr bool scaled() const { return flags & KindScaled; }
    constexpr bool singleValue() const { return flags & KindSingleValue; }
    constexpr bool powerSeries() const { return flags & KindPowerSeries; }
    constexpr bool trend() const { return flags & KindTrend; }
    constexpr bool timedEvent() const { return flags & KindTimedEvent; }
    constexpr bool reports(ReportShare share) const { return report & share; }
    constexpr bool dividedAs(RegroupDivision routine) const { return divided & routine; }
    constexpr bool named() const { return nameKey != nullptr; }
    // An event (dip, swell, interruption, rapid voltage change, transient, wave event): the
    // record walk takes its records as such, and the record list keeps them in time order.
    constexpr bool event() const
    {
        return survey.special == SurveySpecial::Event ||
            survey.special == SurveySpecial::Transient ||
            survey.special == SurveySpecial::WaveEvent;
    }
    // A log holding its records offers the events-only export: events but wave events, inrush
    // captures and waveforms.
    constexpr bool offersEventExport() const
    {
        return survey.special == SurveySpecial::Event ||
            survey.special == SurveySpecial::Transient || survey.special == SurveySpecial::Inrush ||
            survey.special == SurveySpecial::Waveform;
    }
    KindCounters counters() const;
};

// The row of a tag; an empty row for a tag without one.
const KindFacts& FactsOf(std::uint8_t tag);

// The tags whose rows give their records this mark, in tag order.
std::span<const std::uint8_t> KindsMarked(EventMark mark);
// The tags whose rows give them a box on `page`, in the boxes' order on its bar.
std::span<const std::uint8_t> KindsOnPage(KindPage page);
