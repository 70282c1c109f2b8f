/*
 * Composes the text of the cursor box from plain series values. composeReadout turns away pages
 * without a read-out, then Composer picks the layout by page: pages in kGroupedPages share one
 * method, the others have their own. A layout starts with the time or the spectrum label, then
 * adds lines for series that have a value and no reserved title. Composer holds only a reference
 * to the context, which must outlive it.
 */
#include "charts/CursorReadout.h"

#include "charts/BuilderTexts.h"
#include "charts/Power.h"
#include "logview/PageTable.h"
#include "model/Instrument.h"
#include "model/KindFacts.h"
#include "model/MedidaRecords.h"
#include "model/Pst.h"
#include "platform/chart/ChartReservedTitles.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

#include <cmath>
#include <vector>

namespace charts {

namespace {

enum Page : int {
    VoltsAmps = LogPage::VoltsAmps,
    EventProf = LogPage::EventProf,
    Transients = LogPage::Transients,
    FreqUnbal = LogPage::FreqUnbal,
    Power = LogPage::Power,
    PowerUnbalance = LogPage::PowerUnbalance,
    Energy = LogPage::Energy,
    EnergyLosses = LogPage::EnergyLosses,
    Flicker = LogPage::Flicker,
    MainsSign = LogPage::MainsSign,
    PowerHarm = LogPage::PowerHarm,
    Waveform = LogPage::Waveform,
    Inrush = LogPage::Inrush,
    Harmonics = LogPage::NuevosArmonicos,
    WaveEvent = LogPage::WaveEvent,
};

// Maximum, average and minimum lines in places; a full group drops (first wins) or
// replaces its single place (last wins).
struct LineGroups {
    // With lastWins a group never holds more than one line, but appendTo still loops over this
    // count, so it must be at least 1.
    int places = 1;
    bool lastWins = false;
    std::vector<QString> max, avg, min;

    void put(std::vector<QString>& group, const QString& line)
    {
        if (lastWins) {
            group.assign(1, line);
        } else if (static_cast<int>(group.size()) < places) {
            group.push_back(line);
        }
    }
    // Goes place by place, not group by group: two maxima, one average and one minimum come out as
    // maximum, average, minimum, maximum. A shorter group leaves no gap.
    void appendTo(QString& text) const
    {
        for (int j = 0; j < places; ++j)
            for (const std::vector<QString>* group : { &max, &avg, &min })
                if (j < static_cast<int>(group->size()))
                    text += (*group)[std::size_t(j)];
    }
};

struct GroupedPage {
    int page;
    int places;
    bool lastWins;
};
// compose looks here before its switch, so a page added to this table no longer reaches a layout
// of its own. With 3 places, a fourth maximum on the VoltsAmps page is dropped.
constexpr GroupedPage kGroupedPages[] = {
    { VoltsAmps, 3, false },
    { EventProf, 1, true },
    { FreqUnbal, 6, false },
    { Power, 7, false },
    { PowerUnbalance, 6, false },
    { Energy, 5, false },
    { EnergyLosses, 5, false },
    { MainsSign, 4, false },
};

const GroupedPage* groupedPage(int page)
{
    for (const GroupedPage& row : kGroupedPages)
        if (row.page == page)
            return &row;
    // Null tells compose that the page has its own layout.
    return nullptr;
}

bool has(const QString& title, const QString& text)
{
    // Every title contains the empty string, so a channel without a name would match all series if
    // it were not ruled out first.
    return !text.isEmpty() && title.contains(text);
}

bool shows(const ReadoutSeries& s, platform::SeriesValues values)
{
    return s.role.values == values;
}

bool ofKind(const ReadoutSeries& s, std::uint8_t kind)
{
    return s.role.kind == kind;
}

class Composer {
public:
    explicit Composer(const ReadoutContext& c) : c_(c) { }

    QString number(double value, const char* pattern) const
    {
        return QString::fromStdString(
            platform::formatFloat(value, pattern, c_.formats.decimalSeparator));
    }
    // Reads the cursor's X as a date-time, so it suits only the pages whose axis is one.
    QString dateTime(const char* pattern) const
    {
        return QString::fromStdString(platform::formatDateTime(c_.x, pattern, c_.formats.dateTime));
    }
    // Whole part and thousandths: seconds and milliseconds, or milliseconds and microseconds.
    QString split(const QString& wholeUnit, const QString& partUnit, bool wholeParts) const
    {
        // An X of 12.3456 splits into 12 and 345.6, or 12 and 345 with wholeParts. trunc rounds
        // toward zero, so both parts of a negative X keep the minus sign: -1.25 gives -1 and -250.
        const double whole = std::trunc(c_.x);
        const double part = (c_.x - whole) * 1000.0;
        return withUnit(number(whole, "0"), wholeUnit) + QLatin1Char(' ') +
            withUnit(wholeParts ? number(std::trunc(part), "0") : number(part, "0.#"), partUnit);
    }
    // Exponent of block b for this chart; position p counts blocks row by row.
    int exponentAt(int position) const
    {
        // The table has 11 blocks of 8 charts. Without a table, or outside it, the exponent is 0,
        // which unitPrefix shows as no prefix.
        if (!c_.exponents || position < 0 || position >= 11 * 8)
            return 0;
        // Position 42 is block 5, chart 2.
        return c_.exponents[position / 8][position % 8];
    }
    // The chart must stay within 0 to 7; chart 8 of block 0 would read the first entry of block 1.
    int exponent(int block) const { return exponentAt(block * 8 + c_.chart); }

    QString line(const QString& title, double value, const QString& prefix = {}) const
    {
        // The carriage return leads the line, so the heading needs none and the box does not end
        // with one. The prefix follows the number directly.
        return QLatin1Char('\r') + title + QLatin1Char(' ') + number(value, "0.###") + prefix;
    }

    // The prefix of the exponent the log window keeps for the series' kind on this chart; on
    // Voltage and Current a kind without one of its own takes block 5.
    QString ownPrefix(const ReadoutSeries& s, int otherwiseBlock = -1) const
    {
        // The range is tested before the cast to eight bits, which would turn a kind of -1 into
        // 255.
        if (s.role.kind >= 0 && s.role.kind < KindTagCount) {
            const SurveyRule& rule = FactsOf(std::uint8_t(s.role.kind)).survey;
            // A negative panel means that the kind keeps no exponent of its own, and the caller's
            // block decides below.
            if (rule.expPanel >= 0)
                return unitPrefix(exponentAt(rule.expBlock * 8 + rule.expEntry + c_.chart));
        }
        // The default block of -1 gives no prefix at all.
        return otherwiseBlock < 0 ? QString() : unitPrefix(exponent(otherwiseBlock));
    }

    QString prefixFor(const ReadoutSeries& s) const
    {
        switch (c_.page) {
        case VoltsAmps:
            return ownPrefix(s, 5);
        case Power: {
            // The ratios and the harmonic power read without a prefix.
            const int option = s.role.kind >= 0 ? powerOptionOfKind(std::uint8_t(s.role.kind)) : -1;
            if (option == CheckPF || option == CheckDPF || option == CheckCosPhi ||
                option == CheckVAHarm)
                return {};
            // Other power kinds without an exponent of their own take the one in block 0.
            return ownPrefix(s, 0);
        }
        case PowerUnbalance:
        case Energy:
        case MainsSign:
            // No fallback block here: a kind without its own exponent is shown without a prefix.
            return ownPrefix(s);
        case EnergyLosses:
        case Flicker:
            // One prefix serves all series of the chart, whatever their kind.
            return unitPrefix(exponent(0));
        default:
            // The event profile and FreqUnbal pages also pass through grouped and end here,
            // without a prefix.
            return {};
        }
    }

    QString grouped(std::span<const ReadoutSeries> series, const GroupedPage& row) const
    {
        const ReadoutTexts& t = c_.texts;
        // The event profile shows minutes and seconds only; the other grouped pages show date and
        // time.
        QString text =
            t.time + QStringLiteral(": ") + dateTime(c_.page == EventProf ? "nn:ss" : "ddddd tt");
        LineGroups groups { row.places, row.lastWins, {}, {}, {} };
        for (const ReadoutSeries& s : series) {
            // The trimmed title is both tested against the reserved ones and printed.
            const QString title = c_.page == VoltsAmps ? s.title.trimmed() : s.title;
            if (platform::isReservedSeriesTitle(title) || !s.value)
                continue;
            // Skipped before any put, so that such a series does not use up one of the page's
            // places.
            if (c_.page == Power && title.startsWith(QStringLiteral("ignorar")))
                continue;
            const QString l = line(title, *s.value, prefixFor(s));
            // The box is tested before the line is stored, so a hidden series takes no place. A
            // series that shows none of the three values gets no line.
            if (shows(s, platform::SeriesValues::Minimum) && c_.minimumShown)
                groups.put(groups.min, l);
            if (shows(s, platform::SeriesValues::Average) && c_.averageShown)
                groups.put(groups.avg, l);
            if (shows(s, platform::SeriesValues::Maximum) && c_.maximumShown)
                groups.put(groups.max, l);
        }
        groups.appendTo(text);
        return text;
    }

    QString transients(std::span<const ReadoutSeries> series) const
    {
        const ReadoutTexts& t = c_.texts;
        const bool recorder = InstrumentFromCode(c_.instrumentType) == Instrument::Recorder6250;
        // A recorder's X counts milliseconds, so its parts are milliseconds and whole
        // microseconds; for other instruments they are seconds and milliseconds.
        QString text = recorder ? split(t.msec, t.usec, true) : split(t.sec, t.msec, false);
        // Later series overwrite these two, so at most one maximum and one channel line remain,
        // the maximum first whatever the order of the series.
        QString maxLine;
        QString channelLine;
        for (const ReadoutSeries& s : series) {
            if (platform::isReservedSeriesTitle(s.title) || !s.value)
                continue;
            const QString l = line(s.title, *s.value);
            if (s.title.contains(QLatin1Char('1')) && c_.channelShown[0])
                channelLine = l;
            // A recorder's capture holds one input: the line is that input's, its second's
            // (the neutral to ground) too.
            if (recorder && c_.channelShown[3] && c_.channelNames.size() > 3 &&
                s.title == c_.channelNames[3])
                channelLine = l;
            if (shows(s, platform::SeriesValues::Maximum) && c_.maximumShown)
                maxLine = l;
        }
        return text + maxLine + channelLine;
    }

    QString flicker(std::span<const ReadoutSeries> series) const
    {
        const ReadoutTexts& t = c_.texts;
        QString text = t.time + QStringLiteral(": ") + dateTime("ddddd tt");
        // Only DVV series wait in groups, the first of each value being kept. All other lines join
        // the text at once, so the DVV lines close the box.
        LineGroups dvv { 1, false, {}, {}, {} };
        for (const ReadoutSeries& s : series) {
            if (platform::isReservedSeriesTitle(s.title) || !s.value)
                continue;
            const QString l = line(s.title, *s.value, prefixFor(s));
            if (ofKind(s, DVV::KindTag)) {
                if (shows(s, platform::SeriesValues::Minimum) && c_.minimumShown)
                    dvv.put(dvv.min, l);
                if (shows(s, platform::SeriesValues::Average) && c_.averageShown)
                    dvv.put(dvv.avg, l);
                if (shows(s, platform::SeriesValues::Maximum) && c_.maximumShown)
                    dvv.put(dvv.max, l);
            } else if (InstrumentFromCode(c_.instrumentType) == Instrument::Recorder6250 &&
                ofKind(s, Plt::KindTag)) {
                // Long-term flicker has a point every two hours: shown only at its own times.
                if (s.exact)
                    text += l;
            } else {
                // Plt on other instruments also comes here and shows its last value at or before
                // the cursor.
                text += l;
            }
        }
        dvv.appendTo(text);
        return text;
    }

    QString spectrumOrTime(std::span<const ReadoutSeries> series, const QStringList& bare) const
    {
        const ReadoutTexts& t = c_.texts;
        if (!c_.spectrum) {
            // The harmonics page shows the time alone, power harmonics the date as well.
            if (c_.page == Harmonics)
                return t.time + QStringLiteral(": ") + dateTime("tt");
            return t.time + QStringLiteral(": ") + dateTime("ddddd tt");
        }
        for (const ReadoutSeries& s : series) {
            if (platform::isReservedSeriesTitle(s.title))
                continue;
            // Only the first series with an unreserved title counts, even if it has no value. A
            // label of 5 reads "Order 5" with the default texts, while one listed in bare stands
            // alone.
            return bare.contains(s.label) ? s.label : t.order + s.label;
        }
        return {};
    }

    QString harmonics(std::span<const ReadoutSeries> series) const
    {
        const ReadoutTexts& t = c_.texts;
        const bool power = c_.page == PowerHarm;
        QString text = spectrumOrTime(series,
            power ? QStringList { t.kFactorW, t.thdW } : QStringList { t.kFactorA, t.thd, t.dc });
        // One place per group, the last series winning.
        LineGroups groups { 1, true, {}, {}, {} };
        for (const ReadoutSeries& s : series) {
            if (platform::isReservedSeriesTitle(s.title) || !s.value)
                continue;
            const QString l = line(s.title, *s.value);
            // Power harmonics group whatever the boxes say; harmonics only where one is checked.
            if (shows(s, platform::SeriesValues::Minimum) && (power || c_.minimumShown))
                groups.put(groups.min, l);
            else if (shows(s, platform::SeriesValues::Average) && (power || c_.averageShown))
                groups.put(groups.avg, l);
            else if (shows(s, platform::SeriesValues::Maximum) && (power || c_.maximumShown))
                groups.put(groups.max, l);
            else if (s.count > 0)
                text += l;
        }
        // Lines outside the groups are already in the text, so the grouped ones follow them. On
        // the harmonics page a minimum, average or maximum series whose box is unchecked is among
        // the former if it has points.
        groups.appendTo(text);
        return text;
    }

    // Extends the time text it is given, so that the waveform and wave event pages can share it
    // although they write their time differently.
    QString channels(std::span<const ReadoutSeries> series, QString text) const
    {
        for (const ReadoutSeries& s : series) {
            if (platform::isReservedSeriesTitle(s.title) || !s.value)
                continue;
            // The name is looked for anywhere in the title, and the loop ends early when there are
            // fewer than eight names.
            for (int k = 0; k < 8 && k < c_.channelNames.size(); ++k)
                if (c_.channelShown[std::size_t(k)] && has(s.title, c_.channelNames[k]))
                    text += line(s.title, *s.value);
        }
        return text;
    }

    QString inrush(std::span<const ReadoutSeries> series) const
    {
        const ReadoutTexts& t = c_.texts;
        QString text = t.time + QStringLiteral(": ") + split(t.sec, t.msec, false);
        // The last maximum and the last minimum are kept, and the maximum is printed first.
        QString maxLine;
        QString minLine;
        for (const ReadoutSeries& s : series) {
            if (platform::isReservedSeriesTitle(s.title) || !s.value)
                continue;
            const QString l = line(s.title, *s.value);
            if (shows(s, platform::SeriesValues::Minimum) && c_.minimumShown)
                minLine = l;
            if (shows(s, platform::SeriesValues::Maximum) && c_.maximumShown)
                maxLine = l;
        }
        return text + maxLine + minLine;
    }

    QString waveEventTime() const
    {
        const auto calendar = platform::decodeDateTime(c_.x);
        // The pattern below stops at whole seconds, so the milliseconds are decoded apart; a time
        // that cannot be decoded shows 0.
        const int ms = calendar ? calendar->millisecond : 0;
        return c_.texts.time + QStringLiteral(": ") + dateTime("hh:nn:ss") + QLatin1Char(' ') +
            withUnit(QString::number(ms), c_.texts.msec);
    }

    QString compose(std::span<const ReadoutSeries> series) const
    {
        // The table is asked first; the switch handles only the pages it does not list.
        if (const GroupedPage* row = groupedPage(c_.page))
            return grouped(series, *row);
        switch (c_.page) {
        case Transients:
            return transients(series);
        case Flicker:
            return flicker(series);
        case PowerHarm:
        case Harmonics:
            return harmonics(series);
        case Waveform:
            return channels(series, split(c_.texts.sec, c_.texts.msec, false));
        case Inrush:
            return inrush(series);
        case WaveEvent:
            return channels(series, waveEventTime());
        default:
            return {};
        }
    }

private:
    const ReadoutContext& c_;
};

} // namespace

bool hasReadout(int page)
{
    // The range must be checked before Pages is indexed. A negative panel marks a page without a
    // read-out.
    return page >= 0 && page < LogPage::Count && Pages[std::size_t(page)].panel >= 0;
}

bool singleChartReadout(int page)
{
    // hasReadout goes first because it also guards the index.
    return hasReadout(page) && Pages[std::size_t(page)].charts == 1;
}

QString composeReadout(const ReadoutContext& context, std::span<const ReadoutSeries> series)
{
    if (!hasReadout(context.page))
        return {};
    return Composer(context).compose(series);
}

double readoutBoxX(double cursorX, double axisMinimum, double axisMaximum)
{
    const double quarter = (axisMaximum - axisMinimum) * 0.25;
    const double middle = (axisMaximum + axisMinimum) / 2;
    // On an axis from 0 to 100, a cursor at 30 puts the box at 75 and one at 70 puts it at 25. A
    // cursor exactly in the middle counts as the right half.
    return cursorX < middle ? axisMaximum - quarter : axisMinimum + quarter;
}

QString unitPrefix(int exponent)
{
    if (exponent == 3)
        return QStringLiteral("k");
    if (exponent == 6)
        return QStringLiteral("M");
    // Any other exponent, 0 and 9 included, adds nothing to the number.
    return {};
}

} // namespace charts
