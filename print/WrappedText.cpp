/*
 * Fills lines greedily word by word, measuring each candidate line whole, and cuts up only the
 * words that exceed the width alone.
 */
#include "print/WrappedText.h"

namespace print {

namespace {

// Pieces of a word too wide for a line, each as long as fits (at least one character).
QStringList brokenWord(const PrintCanvas& canvas, const QString& word, int width)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // The empty check lets a character wider than the line still form a piece of its own.
        if (!piece.isEmpty() && canvas.textWidth(piece + c) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
    }
    pieces << piece;
    return pieces;
}

} // namespace

QStringList wrappedLines(const PrintCanvas& canvas, const QString& text, int width)
{
    if (canvas.textWidth(text) <= width)
        return { text };
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (canvas.textWidth(longer) <= width) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        if (canvas.textWidth(word) > width) {
            QStringList pieces = brokenWord(canvas, word, width);
            // The last piece stays open, so following words can join it.
            line = pieces.takeLast();
            lines << pieces;
        }
    }
    // A too-wide text of spaces alone has no words and still gives one empty line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace print
