#pragma once
// Chart texts shortened to their room with an ellipsis, giving up first what they share with
// their neighbours: a text's distinguishing part (the channel of a title, the Min, Max or Avg
// of a legend entry) is the last to go.
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace platform {

// `text` within `width` pixels: whole when it fits; else the part before `keepFrom` is elided
// first, then the part after `keepTo`, the part between them last.
QString fitKeeping(
    const QString& text, int keepFrom, int keepTo, const QFontMetrics& metrics, int width);

// An axis title within `width` pixels. A title of one quantity keeps its unit, the closing
// "(...)", to the last but `kept`: the blank before the unit goes first, then the name before
// it is shortened, its `kept` part last; `kept` outlasts the unit, and without one the name's
// first three letters do. Where no ellipsis fits before them, `kept` and the unit stand alone.
// Other titles are as `fitKeeping` cuts them.
QString fitTitle(const QString& title, const QString& kept, const QFontMetrics& metrics, int width);

// How many leading characters every one of `texts` shares, whole words only.
int sharedWordLead(const QStringList& texts);

// A legend entry among the legend's `entries` within `width` pixels. Its family, the entries
// that begin with its first word, shares a lead; the part after that lead tells the entry from
// its family and is the last to go. When that part is one word (the Min, Max or Avg of a single
// quantity), the word before it, the quantity, goes next to last; the rest of the lead first.
QString fitLegendEntry(
    const QString& entry, const QStringList& entries, const QFontMetrics& metrics, int width);

} // namespace platform
