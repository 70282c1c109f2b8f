#include "platform/chart/ChartTextFit.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
// Letters of a name that say what it is, beside its unit.
constexpr int kLeastNameLetters = 3;

// Where the word before `at` starts, blanks between them passed over.
int wordBefore(const QString& text, int at)
{
    while (at > 0 && text[at - 1] == QLatin1Char(' '))
        --at;
    while (at > 0 && text[at - 1] != QLatin1Char(' '))
        --at;
    return at;
}

// `text` as fitKeeping cuts it, but where the part before `keepFrom` keeps less than its first
// word, which names nothing ("%…N(A)"), the ellipsis stands for all of it.
QString fitKeepingWords(
    const QString& text, int keepFrom, int keepTo, const QFontMetrics& metrics, int width)
{
    const QString shown = fitKeeping(text, keepFrom, keepTo, metrics, width);
    const QString rest = text.mid(keepFrom);
    if (keepFrom <= 0 || !shown.endsWith(rest))
        return shown;
    const QString lead = shown.left(shown.size() - rest.size());
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const qsizetype firstWord = blank < 0 || blank > keepFrom ? keepFrom : blank;
    if (lead.endsWith(kEllipsis) && lead.size() - 1 < firstWord)
        return kEllipsis + rest;
    return shown;
}

} // namespace

QString fitKeeping(
    const QString& text, int keepFrom, int keepTo, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    keepFrom = std::clamp(keepFrom, 0, int(text.size()));
    keepTo = std::clamp(keepTo, keepFrom, int(text.size()));
    const QString lead = text.left(keepFrom);
    const QString kept = text.mid(keepFrom, keepTo - keepFrom);
    const QString trail = text.mid(keepTo);
    const auto elided = [&metrics](const QString& part, int room) {
        return metrics.elidedText(part, Qt::ElideRight, room);
    };
    QString shown;
    if (kept.isEmpty()) {
        shown = elided(text, width);
    } else if (const int rest = metrics.horizontalAdvance(kept + trail);
               !lead.isEmpty() && !elided(lead, width - rest).isEmpty()) {
        shown = elided(lead, width - rest) + kept + trail;
    } else {
        const QString start = lead.isEmpty() ? QString() : kEllipsis;
        const int room = width - metrics.horizontalAdvance(start);
        const int keptWidth = metrics.horizontalAdvance(kept);
        shown = keptWidth <= room ? start + kept + elided(trail, room - keptWidth)
                                  : start + elided(kept, room);
    }
    // An empty text would give up its room.
    return shown.isEmpty() ? kEllipsis : shown;
}

QString fitTitle(const QString& title, const QString& kept, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    const int at = kept.isEmpty() ? -1 : int(title.indexOf(kept));
    const int keepFrom = std::max(at, 0);
    const int keepTo = at < 0 ? 0 : at + int(kept.size());
    // One parenthesis in the title: the unit of its one quantity. Titles naming several
    // quantities, each with its unit, are cut at their end.
    const int open = int(title.indexOf(QLatin1Char('(')));
    const bool oneUnit = title.endsWith(QLatin1Char(')')) && open > 0 &&
        open == int(title.lastIndexOf(QLatin1Char('('))) && title.count(QLatin1Char(')')) == 1;
    if (!oneUnit || open < keepTo)
        return fitKeeping(title, keepFrom, keepTo, metrics, width);
    int nameEnd = open;
    while (nameEnd > 0 && title[nameEnd - 1] == QLatin1Char(' '))
        --nameEnd;
    const QString name = title.left(nameEnd);
    const QString unit = title.mid(open);
    if (metrics.horizontalAdvance(name + unit) <= width)
        return name + unit;
    const int nameRoom = width - metrics.horizontalAdvance(unit);
    // The part that tells a title from its neighbours outlasts the unit, and the unit the rest
    // of the name; a name without such a part keeps its first letters beside the unit, which
    // alone would name nothing.
    const QString told = title.mid(keepFrom, keepTo - keepFrom);
    const QString least = told.isEmpty()
        ? name.left(kLeastNameLetters) + (nameEnd > kLeastNameLetters ? kEllipsis : QString())
        : (keepFrom > 0 ? kEllipsis : QString()) + told;
    if (nameEnd > 0 && nameRoom >= metrics.horizontalAdvance(least))
        return fitKeepingWords(name, keepFrom, std::min(keepTo, nameEnd), metrics, nameRoom) +
            unit;
    // Where not even an ellipsis stands beside them, the telling part and the unit read alone
    // (the channel and its unit; the quantity is the page's) rather than the unit going.
    if (keepFrom > 0 && !told.isEmpty() && keepTo <= nameEnd &&
        nameRoom >= metrics.horizontalAdvance(told))
        return told + unit;
    // Cut as any text, without the blank that would stand before the ellipsis.
    return fitKeeping(name + unit, keepFrom, std::min(keepTo, nameEnd), metrics, width);
}

int sharedWordLead(const QStringList& texts)
{
    if (texts.size() < 2)
        return 0;
    int shared = int(texts.front().size());
    for (const QString& t : texts) {
        int n = 0;
        while (n < shared && n < t.size() && t[n] == texts.front()[n])
            ++n;
        shared = n;
    }
    // Back to the end of the last whole word shared: a blank after it in every text.
    const auto wordEnd = [&texts](int n) {
        return std::all_of(texts.begin(), texts.end(),
            [n](const QString& t) { return n < t.size() && t[n] == QLatin1Char(' '); });
    };
    while (shared > 0 && !wordEnd(shared - 1))
        --shared;
    return shared;
}

QString fitLegendEntry(
    const QString& entry, const QStringList& entries, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(entry) <= width)
        return entry;
    const int blank = int(entry.indexOf(QLatin1Char(' ')));
    QStringList family;
    for (const QString& other : entries)
        if (blank > 0 && other.startsWith(entry.left(blank + 1)))
            family << other;
    const int distinct = sharedWordLead(family);
    // A part of one word (Min, Max, Avg) says little without its quantity before it.
    const bool oneWord = !entry.mid(distinct).contains(QLatin1Char(' '));
    const int context = oneWord ? wordBefore(entry, distinct) : distinct;
    const QString tail = entry.mid(context);
    if (context > 0 && metrics.horizontalAdvance(kEllipsis + tail) <= width)
        return fitKeeping(entry, context, int(entry.size()), metrics, width);
    // Not even the quantity fits whole beside an ellipsis: it is shortened, its own ellipsis
    // telling that something went.
    return fitKeeping(tail, distinct - context, int(tail.size()), metrics, width);
}

} // namespace platform
