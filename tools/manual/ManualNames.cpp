/*
 * Pulls bold and quoted spans out of a manual's Markdown and lists those the caller's predicates
 * do not recognise. NamedItems blanks the code spans, runs one pattern for each kind of span over
 * the same text and sorts the finds by line; UnknownNames then filters that list and keeps its
 * order.
 */
#include "tools/manual/ManualNames.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Code spans blanked out, offsets kept for the line numbers.
QString withoutCode(QString markdown)
{
    static const QRegularExpression code(QStringLiteral("`[^`\n]*`"));
    for (auto it = code.globalMatch(markdown); it.hasNext();) {
        const auto match = it.next();
        // Matches come from the unchanged text the iterator holds; a replacement of equal length
        // keeps their offsets valid here.
        markdown.replace(
            match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), u' '));
    }
    return markdown;
}

int lineAt(const QString& text, qsizetype offset)
{
    return int(std::count(text.begin(), text.begin() + offset, u'\n')) + 1;
}

} // namespace

std::vector<NamedItem> NamedItems(const QString& markdown)
{
    const QString text = withoutCode(markdown);
    // A span may run on to the next line of its paragraph, never past a blank line.
    static const QRegularExpression bold(
        QStringLiteral(R"re(\*\*((?:[^*\n]|\n(?!\s*\n))+?)\*\*)re"));
    // Straight quotes fill group 1 and „…“ fills group 2, so a match has just one of them.
    static const QRegularExpression quoted(
        QStringLiteral(R"re("((?:[^"\n]|\n(?!\s*\n))+?)"|„((?:[^“\n]|\n(?!\s*\n))+?)“)re"));
    std::vector<NamedItem> items;
    for (auto it = bold.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        QString name = match.captured(1).simplified();
        // "Open." becomes "Open", while "Open..." keeps its dots, as they belong to the caption.
        if (name.endsWith(u'.') && !name.endsWith(QLatin1String("..")))
            name.chop(1);
        items.push_back({ name, false, lineAt(text, match.capturedStart()) });
    }
    for (auto it = quoted.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString name =
            (match.hasCaptured(1) ? match.captured(1) : match.captured(2)).simplified();
        items.push_back({ name, true, lineAt(text, match.capturedStart()) });
    }
    // Bold items were all added before quoted ones; the order within one line is unspecified.
    std::sort(items.begin(), items.end(),
        [](const NamedItem& a, const NamedItem& b) { return a.line < b.line; });
    return items;
}

QStringList UnknownNames(const std::vector<NamedItem>& items,
    const std::function<bool(const QString&)>& shown,
    const std::function<bool(const QString&)>& written)
{
    QStringList unknown;
    for (const NamedItem& item : items)
        if (!shown(item.text) && !(item.quoted && written(item.text)))
            unknown.append(QStringLiteral("%1: %2").arg(item.line).arg(item.text));
    return unknown;
}
