/*
 * Drives the statistics page through its combo boxes and select methods and compares the texts in
 * its tables and chart with figures worked out from synthetic logs. PageFixture serves most tests
 * with forty one-minute records whose extremes and mean are known in advance; the last test builds
 * its own logs to check phases against channels. The order is the same throughout: setLog,
 * RellenarCBParam to fill the parameter box, setTimeWindow, then a selection and the method that
 * refreshes the figures. The page reports back through the kind list and current kind it was
 * constructed with.
 */
#include "stats/StatsPage.h"

#include "../stats/core/StatsTestRecords.h"
#include "charts/BuilderTexts.h"
#include "stats/core/StatsValueRule.h"
#include "model/Configuration.h"
#include "platform/chart/Chart.h"

#include <QComboBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

using namespace stats;

namespace {

// Times are day numbers, so a minute is 1/1440 of a day and a fraction of .5 is noon.
constexpr double kMinute = 1.0 / 1440;
constexpr double kStart = 45000.5; // 15 March 2023, 12:00

// A logger log with period voltages on L1-L3, their harmonics and a frequency.
struct PageFixture {
    PageFixture()
    {
        config.instrumentType = Instrument::Logger6280;
        for (int i = 0; i < 40; ++i) {
            const double t = kStart + i * kMinute;
            // Runs from 220 to 239 twice over the forty records: 239 falls at minutes 19 and 39,
            // 220 at minutes 0 and 20, and the mean is 229.5.
            const float v = 220.0f + float(i % 20);
            // The middle list feeds the Average series, so L1 shows v itself. Its neighbours
            // differ by one, which makes a mix-up of series or phase change the expected number.
            records.Add(RecordPtr(statstest::medida(Medida::KindTag, t, 0x07, { v - 1, v, v },
                { v, v + 1, v + 2 }, { v + 1, v + 2, v + 3 })));
            auto h = MakeRecord(VHarm::KindTag);
            auto& harm = static_cast<VHarm&>(*h);
            harm.time = t;
            harm.channelMask = 0x07;
            for (auto& block : harm.orders) {
                block.resize(51);
                // Order n at minute i is n + i/10, so the highest value of order n is n + 3.9.
                for (int n = 0; n < 51; ++n)
                    block[std::size_t(n)].average.magnitude = float(n) + float(i) / 10;
            }
            records.Add(std::move(h));
        }
        // These counts decide which parameters are offered. They must agree with the records added
        // above; a kind and side without an entry counts as 0.
        counts[{ Medida::KindTag, CountSide::Voltage }] = 40;
        counts[{ VHarm::KindTag, CountSide::All }] = 40;
        StatsPage::LogInputs in;
        in.config = &config;
        in.records = &records;
        in.count = [this](std::uint8_t kind, CountSide side) {
            const auto it = counts.find({ kind, side });
            return it == counts.end() ? 0 : it->second;
        };
        // Flags the first three slots, which gives the phase box three phases after its prompt.
        in.pageFlag = [](FlagPage, int slot) { return slot < 3; };
        in.channelCaptions = { "L1N(V)", "L2N(V)", "L3N(V)", "LNG(V)", "L1(A)", "L2(A)", "L3(A)",
            "N(A)", "L12(V)", "L23(V)", "L31(V)" };
        page.setLog(std::move(in));
        page.RellenarCBParam();
        // Ends exactly on the last record, at minute 39, so all forty fall inside the window.
        page.setTimeWindow(kStart, kStart + 39 * kMinute);
    }

    QString cell(QTableWidget* t, int row, int column = 1) const
    {
        // item() returns null for a cell that was never set, so a test that expects "" also needs
        // the page to have put an item there.
        return t->item(row, column)->text();
    }

    Configuration config;
    qz::vector records;
    std::map<std::pair<std::uint8_t, CountSide>, int> counts;
    std::vector<std::uint8_t> kindList;
    std::uint8_t kind = 32;
    // Declared last because it is constructed with kindList and kind and is given pointers to
    // config and records: members are initialised in declaration order and destroyed in reverse.
    StatsPage page { kindList, kind };
};

} // namespace

TEST(StatsPage, ActivationShowsTheFirstParameterWithItsDefaults)
{
    PageFixture f;
    ASSERT_EQ(f.page.CBParam->count(), 3);
    EXPECT_EQ(f.page.CBParam->itemText(1), "200ms Period Voltage");
    EXPECT_EQ(f.page.CBParam->itemText(2), "Volts Harmonics");
    EXPECT_EQ(f.kindList, (std::vector<std::uint8_t> { Medida::KindTag, VHarm::KindTag }));

    f.page.MostrarEstadisticasPorDefecto();
    EXPECT_EQ(f.kind, Medida::KindTag);
    EXPECT_EQ(f.page.GrStatistics->title(), "200ms Period Voltage  -  L1N  -  Average");
    EXPECT_EQ(f.page.CBPhase->count(), 4); // prompt and the three flagged phases
    // Rows 2, 4 and 6 hold the maximum, minimum and mean of the window; row 3 holds the time of
    // the maximum.
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 2), "239 V");
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 4), "220 V");
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 6), "229.5 V");
    EXPECT_EQ(
        f.cell(f.page.RejillaStatistics, 3), "15/03/2023 12:19:00"); // first of the equal maxima
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 10), "100 %");
    // An assertion that stops the test, since series(0) is read next.
    ASSERT_EQ(f.page.GrStatistics->seriesCount(), 1);
    const auto& bars = f.page.GrStatistics->series(0);
    double total = 0;
    for (std::size_t i = 0; i < bars.count(); ++i)
        total += bars.y(i);
    // The bar heights are event counts, so together they must account for all forty records.
    EXPECT_EQ(total, 40);
    EXPECT_EQ(f.page.GrStatistics->leftAxis().title(), "Number of events");
    EXPECT_EQ(f.cell(f.page.RejillaMaxs, 1, 1), "239");
    // Each value occurs twice, so the lowest run 220, 220, 221, 221, 222 and the fifth is 222.
    EXPECT_EQ(f.cell(f.page.RejillaMins, 5, 1), "222");
}

TEST(StatsPage, HarmonicOrdersChooseTheValuesAndTheOrderPromptEmptiesTheFigures)
{
    PageFixture f;
    f.page.CBParam->setCurrentIndex(2);
    // The test calls the select method itself after moving the box, so the refresh does not rest
    // on a signal.
    f.page.CBParamSelect(true);
    EXPECT_EQ(f.page.CBHarmOrder->count(), 26); // prompt, H1 .. H25
    EXPECT_EQ(f.page.CBHarmOrder->currentText(), "H1");
    EXPECT_FALSE(f.page.CBSeries->isEnabled());
    // The unit rule finds no caption in "Volts Harmonics": the number stands alone.
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 2), "4.9");
    // Index 0 is the prompt, so index 5 is H5, whose maximum is 5 + 3.9 = 8.9.
    f.page.CBHarmOrder->setCurrentIndex(5);
    f.page.CBSeriesSelect();
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 2), "8.9");
    EXPECT_EQ(f.page.GrStatistics->seriesCount(), 1);

    f.page.CBHarmOrder->setCurrentIndex(0);
    f.page.CBSeriesSelect();
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 2), "");
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 11), "");
    EXPECT_EQ(f.cell(f.page.RejillaMaxs, 1), "");
    EXPECT_EQ(f.page.GrStatistics->seriesCount(), 0);
    EXPECT_FALSE(f.cell(f.page.RejillaStatistics, 0).isEmpty()); // the window is still shown
}

TEST(StatsPage, NarrowerWindowChangesTheSummaryButNotTheExtremeTables)
{
    PageFixture f;
    f.page.MostrarEstadisticasPorDefecto();
    const QString highest = f.cell(f.page.RejillaMaxs, 1, 0);
    f.page.setTimeWindow(kStart, kStart + 4 * kMinute);
    f.page.MostrarEstadisticas();
    // Five records remain, minutes 0 to 4, with values 220 to 224. The extreme tables still give
    // 239 from the whole log.
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 2), "224 V");
    EXPECT_EQ(f.cell(f.page.RejillaMaxs, 1, 0), highest);
    EXPECT_EQ(f.cell(f.page.RejillaMaxs, 1, 1), "239");
}

TEST(StatsPage, ParameterPromptEmptiesThePage)
{
    PageFixture f;
    f.page.MostrarEstadisticasPorDefecto();
    f.page.CBParam->setCurrentIndex(0);
    f.page.CBParamSelect(true);
    EXPECT_EQ(f.page.GrStatistics->seriesCount(), 0);
    EXPECT_EQ(f.page.GrStatistics->title(), "");
    // All twelve rows go blank, the window row included, unlike the harmonic order prompt, which
    // leaves row 0 filled.
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(f.cell(f.page.RejillaStatistics, r), "") << r;
    EXPECT_EQ(f.cell(f.page.RejillaMins, 1, 1), "");
}

TEST(StatsPage, RegionalFormatsGiveDecimalCommas)
{
    PageFixture f;
    platform::RegionalFormats de;
    de.decimalSeparator = ',';
    // Replaces the slashes of the date pattern, hence 15.03.23 below.
    de.dateTime.dateSeparator = '.';
    de.dateTime.shortDate = "dd/mm/yy";
    f.page.setRegionalFormats(de);
    f.page.MostrarEstadisticasPorDefecto();
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 6), "229,5 V");
    EXPECT_EQ(f.cell(f.page.RejillaStatistics, 0), "15.03.23 12:00:00");
}

TEST(StatsPage, PromptsOfEveryBoxSpeakTheReadersLanguage)
{
    // Texts that mark each prompt as the reader's: "<name>".
    struct Marked final : charts::BuilderTexts {
        QString text(std::string_view name) const override
        {
            return QStringLiteral("<%1>").arg(
                QString::fromUtf8(name.data(), qsizetype(name.size())));
        }
        QString line(std::string_view, int) const override { return {}; }
    } marked;
    // Constructed after marked, so the page is destroyed before the texts it was pointed at.
    PageFixture f;
    f.page.setTexts(&marked);
    // The fixture already filled the boxes with the earlier texts; filling again brings in the
    // marked prompts.
    f.page.RellenarCBParam();
    const struct {
        QComboBox* box;
        const char* prompt;
    } boxes[] = { { f.page.CBParam, "<CadenaSelectParameter>" },
        { f.page.CBSeries, "<CadenaSelectSeries>" },
        { f.page.CBHarmOrder, "<T_SelectHarmOrder>" } };
    for (const auto& [box, prompt] : boxes)
        EXPECT_EQ(box->itemText(0).toStdString(), prompt);
}

// Each phase the page offers shows its own channel's figures: a log whose eight channels hold
// values of their own in records of every kind the page lists by channel, in both namings, on
// a wye and a delta log.
TEST(StatsPage, EveryPhaseShowsItsOwnChannel)
{
    struct Log {
        const char* name;
        std::array<std::string, 11> captions;
        bool delta;
    };
    const Log logs[] = { { "wye L1/L2/L3",
                             { "L1N(V)", "L2N(V)", "L3N(V)", "NG(V)", "L1(A)", "L2(A)", "L3(A)",
                                 "N(A)", "L12(V)", "L23(V)", "L31(V)" },
                             false },
        { "delta A/B/C",
            { "AN(V)", "BN(V)", "CN(V)", "NG(V)", "A(A)", "B(A)", "C(A)", "N(A)", "AB(V)", "BC(V)",
                "CA(V)" },
            true } };
    int phasesShown = 0;
    for (const Log& log : logs) {
        Configuration config;
        config.instrumentType = Instrument::AnalyserQ56;
        config.Topol = log.delta ? 1 : 0;
        qz::vector records;
        std::set<std::uint8_t> kinds;
        for (const ParameterItem& item : parameterItems()) {
            const ValueRule rule = valueRuleOf(item.kind);
            if (rule == ValueRule::OutSideCurrent || rule == ValueRule::InputSide)
                continue;
            // A kind without a per-channel test record yields an empty pointer, which ends the
            // loop before anything is added. The others get two records a minute apart, matching
            // the count of 2 reported below.
            for (int i = 0; i < 2 && statstest::recordOfOwnValues(item.kind); ++i)
                records.Add(statstest::recordOfOwnValues(item.kind, kStart + i * kMinute));
            if (statstest::recordOfOwnValues(item.kind))
                kinds.insert(item.kind);
        }
        std::vector<std::uint8_t> kindList;
        std::uint8_t kind = 0;
        StatsPage page { kindList, kind };
        StatsPage::LogInputs in;
        in.config = &config;
        in.records = &records;
        in.count = [&kinds](std::uint8_t k, CountSide) { return kinds.count(k) ? 2 : 0; };
        // With all flags set, the page's own rules alone decide which phases it offers.
        in.pageFlag = [](FlagPage, int) { return true; };
        in.channelCaptions = log.captions;
        in.phaseToPhaseWiring = log.delta;
        page.setLog(std::move(in));
        page.RellenarCBParam();
        page.setTimeWindow(kStart, kStart + kMinute);
        for (int i = 1; i < page.CBParam->count(); ++i) {
            page.CBParam->setCurrentIndex(i);
            page.CBParamSelect(true);
            for (int p = 1; p < page.CBPhase->count(); ++p) {
                page.CBPhase->setCurrentIndex(p);
                page.CBPhaseSelect(true);
                const QString phase = page.CBPhase->itemText(p);
                const std::string at = std::string(log.name) + ", " +
                    page.CBParam->itemText(i).toStdString() + ", " + phase.toStdString();
                const int channel = statstest::channelOfName(phase.toStdString());
                // Stops on a caption that maps to no channel, because ownValue needs a valid one.
                ASSERT_GE(channel, 0) << at;
                const QString own = QString::number(statstest::ownValue(channel));
                // Maximum, minimum and mean must all begin with the channel's own value; comparing
                // the beginning leaves room for a unit after it.
                for (const int row : { 2, 4, 6 })
                    EXPECT_TRUE(page.RejillaStatistics->item(row, 1)->text().startsWith(own))
                        << at << ": row " << row << " reads "
                        << page.RejillaStatistics->item(row, 1)->text().toStdString();
                EXPECT_TRUE(page.RejillaMaxs->item(1, 1)->text().startsWith(own)) << at;
                ++phasesShown;
            }
        }
    }
    // Guards against a pass with nothing checked, as the loops above would succeed on empty boxes.
    EXPECT_GT(phasesShown, 50);
}
