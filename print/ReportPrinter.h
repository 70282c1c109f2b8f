#pragma once
// A whole report in one document: the summary, the charts of the interval sections redrawn
// for every aggregation interval of the period, then the whole-log charts, three to a page,
// each page closed with the portrait header.
#include "print/PrintTexts.h"
#include "print/ReportSource.h"
#include "print/core/ReportPeriod.h"

#include <QObject>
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
    QString summary = QObject::tr("Printing summary...");
    // By section, in ReportSection order; each is followed by the interval's title.
    std::array<QString, std::size_t(ReportSection::Count)> status {
        spaced(QObject::tr("Printing Volts and Current")),
        spaced(QObject::tr("Printing Harmonics")), spaced(QObject::tr("Printing Frequency")),
        spaced(QObject::tr("Printing Unbalance")), spaced(QObject::tr("Printing Flicker")),
        spaced(QObject::tr("Printing Power")), spaced(QObject::tr("Printing Energy")),
        spaced(QObject::tr("Printing Mains")), spaced(QObject::tr("Printing Power Harmonics")),
        spaced(QObject::tr("Printing Waveform")), QString(), QString(),
        spaced(QObject::tr("Printing Transients")), spaced(QObject::tr("Printing Profiles")),
        spaced(QObject::tr("Printing Inrush Current"))
    };
    QString finished = QObject::tr("Printing is finished!");
    // Put before the section's status: the page at hand and the pages of the whole report.
    QString progress = spaced(QObject::tr("Printing page %1 of %2."));
    QString frequency = QObject::tr("Frequency");
    QString unbalance = QObject::tr("Unbalance");
    QString aggregationInterval = QObject::tr("Aggregation interval:") + QStringLiteral("  ");

private:
    static QString spaced(const QString& text) { return text + QLatin1Char(' '); }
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
