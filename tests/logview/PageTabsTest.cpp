/*
 * Checks DecideTabs with a table of cases, each building a TabInputs and listing the choices
 * expected for some of the pages. The inputs are stored as functions and run in the loop at the
 * end, so no case sees fields set by another. Pages a case does not list are not compared, so a
 * change in their choice passes unnoticed there. The page table supplies the captions for the
 * failure messages.
 */
#include "logview/PageTable.h"
#include "logview/PageTabs.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// Sets each named counter to 1 rather than adding, so a counter named twice still reads 1; the
// other inputs keep their defaults.
TabInputs counted(std::initializer_list<Counter> counters)
{
    TabInputs in;
    for (Counter c : counters)
        in.counts[c] = 1;
    return in;
}

TEST(PageTabs, DecidedByTheDataPresent)
{
    struct Case {
        const char* name;
        std::function<TabInputs()> inputs;
        // An initializer_list does not own its elements: a Case is good only as long as the cases
        // array it is written in, so do not copy one out of this function.
        std::initializer_list<std::pair<LogPage::Index, TabChoice>> expected;
    };
    const Case cases[] = {
        { "identity only",
            [] {
                TabInputs in;
                in.identityOnly = true;
                return in;
            },
            { { LogPage::Spreadsheet, TabChoice::Hide }, { LogPage::VoltsAmps, TabChoice::Hide },
                { LogPage::Statistics, TabChoice::Hide }, { LogPage::Summary, TabChoice::Keep } } },
        { "voltages keep their page and the statistics", [] { return counted({ CountMedidaV }); },
            { { LogPage::VoltsAmps, TabChoice::Keep }, { LogPage::Statistics, TabChoice::Keep },
                { LogPage::Spreadsheet, TabChoice::Show }, { LogPage::RVC, TabChoice::Hide } } },
        { "losses alone keep the statistics", [] { return counted({ CountCurrencyCostTotal }); },
            { { LogPage::Statistics, TabChoice::Keep }, { LogPage::EnergyLosses, TabChoice::Show },
                { LogPage::VoltsAmps, TabChoice::Hide } } },
        { "logger waveforms replace the spreadsheet",
            [] {
                TabInputs in;
                in.instrument = Instrument::Logger6280;
                // The next case repeats this mode and flag on another instrument and expects the
                // opposite choices, so the pair proves that the instrument decides.
                in.appMode = 18;
                in.waveforms = true;
                return in;
            },
            { { LogPage::Waveform, TabChoice::Show }, { LogPage::Spreadsheet, TabChoice::Hide } } },
        { "analyser mode 18 draws no waveform",
            [] {
                TabInputs in;
                in.instrument = Instrument::AnalyserQ56;
                in.appMode = 18;
                in.waveforms = true;
                return in;
            },
            { { LogPage::Waveform, TabChoice::Hide }, { LogPage::Spreadsheet, TabChoice::Show } } },
        { "analyser transients have no tab",
            [] {
                // A counted transient is not enough on this instrument: the tab is expected hidden
                // although its data is present.
                TabInputs in = counted({ CountTransitorio });
                in.instrument = Instrument::AnalyserQ56;
                return in;
            },
            { { LogPage::Transients, TabChoice::Hide } } },
        { "inrush captures replace the spreadsheet",
            [] {
                TabInputs in;
                // Inrush captures have a count of their own, outside the counts array, so
                // counted() cannot set them.
                in.inrushCount = 2;
                return in;
            },
            { { LogPage::Inrush, TabChoice::Show }, { LogPage::Spreadsheet, TabChoice::Hide } } },
        { "screens without records",
            [] {
                TabInputs in;
                in.empty = true;
                in.screens = true;
                return in;
            },
            { { LogPage::Screens, TabChoice::Show }, { LogPage::Spreadsheet, TabChoice::Hide } } },
        // Every kind boxed on the Frequency / Unbalance page opens it, not only frequency and
        // sequence: a box shown on a hidden page could never be ticked.
        { "a boxed tolerance kind opens the frequency page", [] { return counted({ CountFrecTol }); },
            { { LogPage::FreqUnbal, TabChoice::Show }, { LogPage::Statistics, TabChoice::Keep } } },
        { "no boxed kind, no frequency page", [] { return counted({ CountPst }); },
            { { LogPage::FreqUnbal, TabChoice::Hide } } },
    };
    for (const Case& c : cases) {
        const TabChoices tabs = DecideTabs(c.inputs());
        for (const auto& [page, choice] : c.expected)
            EXPECT_EQ(tabs[page], choice) << c.name << ": " << Pages[page].caption;
    }
}

} // namespace
