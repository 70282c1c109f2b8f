#pragma once
// A whole report in one document: the summary, the charts of the interval sections redrawn
// for every aggregation interval of the period, then the whole-log charts, three to a page,
// each page closed with the portrait header.
#include "print/PrintTexts.h"
#include "print/ReportSource.h"
#include "print/core/ReportPeriod.h"

#include <QString>

#include <array>
#include <exception>
#include <functional>

namespace print {

struct ReportChoices {
    bool summary = true;
    std::array<bool, std::size_t(ReportSection::Count)> sections {};
    ReportPeriodChoice period;
    HarmonicsDisplay harmonics = HarmonicsDisplay::AsPage;
    HarmonicsDisplay powerHarmonics = HarmonicsDisplay::AsPage;

    bool& operator[](ReportSection section) { return sections[std::size_t(section)]; }
    bool operator[](ReportSection section) const { return sections[std::size_t(section)]; }
};

struct ReportTexts {
    QString summary = QStringLiteral("Printing summary...");
    // By section, in ReportSection order.
    std::array<QString, std::size_t(ReportSection::Count)> status {
        QStringLiteral("Printing Volts and Current "), QStringLiteral("Printing Harmonics "),
        QStringLiteral("Printing Frequency "), QStringLiteral("Printing Unbalance "),
        QStringLiteral("Printing Flicker "), QStringLiteral("Printing Power "),
        QStringLiteral("Printing Energy "), QStringLiteral("Printing Mains "),
        QStringLiteral("Printing Power Harmonics "), QStringLiteral("Printing Waveform "),
        QString(), QString(), QStringLiteral("Printing Transients "),
        QStringLiteral("Printing Profiles "), QStringLiteral("Printing Inrush Current ")
    };
    QString finished = QStringLiteral("Printing is finished!");
    // Put before the section's status: the page at hand and the pages of the whole report.
    QString progress = QStringLiteral("Printing page %1 of %2. ");
    QString frequency = QStringLiteral("Frequency");
    QString unbalance = QStringLiteral("Unbalance");
    QString aggregationInterval = QStringLiteral("Aggregation interval:  ");
};

// Thrown out of PrintReport when the pump asks to stop.
class ReportCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The report was cancelled."; }
};

class ReportPrinter {
public:
    using StatusSink = std::function<void(const QString&)>;
    // Called between the steps of the report (at least once a chart cell); false stops it.
    using Pump = std::function<bool()>;

    ReportPrinter(PrintCanvas& canvas, ReportSource& source, PrintTexts texts,
        ReportTexts reportTexts, const QImage* logo = nullptr);
    void setStatusSink(StatusSink sink) { status_ = std::move(sink); }
    void setPump(Pump pump) { pump_ = std::move(pump); }

    // Draws the report on the started document; exceptions of the sections pass through,
    // except one interval of the Frequency section, which is skipped. Throws ReportCancelled
    // when the pump says stop.
    void PrintReport(const ReportChoices& choices);

    // The pages the report will take: the summary's page, then three cells a page.
    int countPages(const ReportChoices& choices) const;

    // "From <date> <time> To <date> <time>".
    QString IntervalTitle(double start, double end) const;

private:
    void BreakPageIfFull();
    void printCell(platform::Chart* chart, const QSize* logical);
    void printIntervalSection(ReportSection section, const ReportPeriod& period);
    void printWholeLogSection(ReportSection section);
    void say(const QString& text);
    void pump();
    int countCells(const ReportChoices& choices, const ReportPeriod* period) const;

    PrintCanvas& canvas_;
    ReportSource& source_;
    PrintTexts texts_;
    ReportTexts reportTexts_;
    const QImage* logo_;
    PageFrame frame_;
    StatusSink status_;
    Pump pump_;
    int cells_ = 0; // c: cells used on the open page
    int pages_ = 0; // of the whole report, for the progress
};

} // namespace print
