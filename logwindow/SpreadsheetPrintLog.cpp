/*
 * Presents a log window to the spreadsheet printout through the sheet::SheetPrintLog interface.
 * Queries for records, range, flags, captions and charts go to the window at each call, so answers
 * follow its current state; the settings are instead held here, taken once in the constructor and
 * adjusted there. Qt text leaves as UTF-8, and chart, block and channel indices are checked before
 * they index the window's arrays. Record indices are passed straight on, so callers keep them
 * below recordCount().
 */
#include "logwindow/SpreadsheetPrintLog.h"

#include "logwindow/TVen.h"
#include "model/Base.h"
#include "model/KindFacts.h"
#include "model/RecordList.h"
#include "platform/core/PrintedDates.h"
#include "sheet/SpreadsheetPage.h"

#include <QCheckBox>

namespace {

// The chart panel of each page the printout reads (the page table's panel indices).
int panelOf(sheet::ChartPage page)
{
    switch (page) {
    case sheet::ChartPage::VoltsAmps:
        return 0;
    case sheet::ChartPage::Power:
        return 1;
    case sheet::ChartPage::Flicker:
        return 2;
    case sheet::ChartPage::PowerHarmonics:
        return 3;
    case sheet::ChartPage::Energy:
        return 5;
    case sheet::ChartPage::MainsSignaling:
        return 6;
    case sheet::ChartPage::Harmonics:
        return 11;
    }
    // A value outside the cases above reads panel 0, the same as VoltsAmps.
    return 0;
}

// The counters of a two-line kind's voltage and current records; the 200 ms counters for a
// kind that has none.
std::pair<Counter, Counter> countersOf(std::uint8_t kind)
{
    // A negative counter means the kind has none. One missing counter replaces both: voltage 5
    // with current -1 gives CountMedidaV and CountMedidaA, never a mixed pair.
    const KindCounters c = FactsOf(kind).counters();
    if (c.voltage < 0 || c.current < 0)
        return { CountMedidaV, CountMedidaA };
    return { Counter(c.voltage), Counter(c.current) };
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

class SpreadsheetPrintLog::PageTexts final : public sheet::SheetTexts {
public:
    explicit PageTexts(const sheet::SpreadsheetPage& page) : page_(page) { }
    std::string caption(std::string_view name) const override { return utf8(page_.caption(name)); }

private:
    const sheet::SpreadsheetPage& page_;
};

SpreadsheetPrintLog::SpreadsheetPrintLog(TVen& window)
    : window_(window), texts_(std::make_unique<PageTexts>(*window.Spreadsheet)),
      settings_(window.sheetLog())
{
    window.Spreadsheet->ensureGrid();
    // A raw pointer into texts_. texts_ is declared before settings_, so it is destroyed after it;
    // a copy of settings() must not outlive this object.
    settings_.texts = texts_.get();
    settings_.formats = platform::withFourDigitYear(settings_.formats);
}

// Defined here because unique_ptr needs the complete PageTexts to delete it, and the header only
// declares that class.
SpreadsheetPrintLog::~SpreadsheetPrintLog() = default;

std::size_t SpreadsheetPrintLog::recordCount() const
{
    return window_.Records.Count();
}

const Base& SpreadsheetPrintLog::record(std::size_t index) const
{
    return *window_.Records.Get(std::uint32_t(index));
}

double SpreadsheetPrintLog::rangeStart() const
{
    return window_.RangeStart;
}

double SpreadsheetPrintLog::rangeEnd() const
{
    return window_.RangeEnd;
}

sheet::PrintFlags SpreadsheetPrintLog::flags() const
{
    return window_.Spreadsheet->printFlags();
}

std::string SpreadsheetPrintLog::gridHead(int column) const
{
    return utf8(window_.Spreadsheet->gridHead(column));
}

std::string SpreadsheetPrintLog::controlCaption(std::string_view name) const
{
    // The view need not be null-terminated, so its length is passed along.
    const auto* box =
        window_.findChild<QCheckBox*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (box)
        return utf8(box->text());
    // Without such a check box, every name but CheckDPF yields "PF".
    return name == "CheckDPF" ? "DPF" : "PF";
}

std::string SpreadsheetPrintLog::windowCaption() const
{
    return utf8(window_.windowTitle());
}

bool SpreadsheetPrintLog::chartShown(sheet::ChartPage page, int chart) const
{
    return chart >= 0 && chart < 8 && window_.panel(panelOf(page)).Visible[chart];
}

bool SpreadsheetPrintLog::chartCreated(int chart) const
{
    return chart >= 0 && chart < 8 && window_.panel(0).Creado[chart];
}

int SpreadsheetPrintLog::exponent(sheet::ChartPage page, int block, int chart) const
{
    if (block < 0 || block >= 11 || chart < 0 || chart >= 8)
        return 0;
    return window_.panel(panelOf(page)).Exponentes[block][chart];
}

bool SpreadsheetPrintLog::eventChannel(int channel) const
{
    return channel >= 0 && channel < 8 && window_.View.EventChannels[std::size_t(channel)] != 0;
}

std::size_t SpreadsheetPrintLog::voltageRecords(std::uint8_t kind) const
{
    // Clamped before the cast: a count of -1 would otherwise turn into a huge unsigned number.
    return std::size_t(std::max(0, window_.count(countersOf(kind).first)));
}

std::size_t SpreadsheetPrintLog::currentRecords(std::uint8_t kind) const
{
    return std::size_t(std::max(0, window_.count(countersOf(kind).second)));
}
