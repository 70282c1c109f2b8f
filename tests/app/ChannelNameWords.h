#pragma once
// The channel names a text of a view holds, for the tests that hold every view of a log to one
// name per channel.
#include <QRegularExpression>
#include <QString>

#include <set>

namespace channelwords {

// The names of each naming: every phase-name list's lines but the total.
inline const std::set<QString> kEuropeanNames { "L1N", "L2N", "L3N", "NG", "L12", "L23", "L31",
    "N", "L1", "L2", "L3" };
inline const std::set<QString> kOtherNames { "AN", "BN", "CN", "NG", "AB", "BC", "CA", "N", "A",
    "B", "C" };

// The channel names a text holds, units in brackets left out: "%H1 L12 (V)" -> {L12}.
inline std::set<QString> namesIn(QString text, char naming)
{
    const std::set<QString>& known = naming == 'E' ? kEuropeanNames : kOtherNames;
    text.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    std::set<QString> names;
    for (const QString& word :
        text.split(QRegularExpression(QStringLiteral("[\\s,;/]+")), Qt::SkipEmptyParts))
        if (known.count(word))
            names.insert(word);
    return names;
}

// A box's caption without its unit: "L12(V)" -> "L12".
inline QString nameOf(const QString& caption)
{
    return caption.section(QLatin1Char('('), 0, 0).trimmed();
}

} // namespace channelwords
