/*
 * Reads the msgid entries of a translation template and returns each as TranslateText gives it,
 * with runs of blanks simplified. The lines are scanned once: a msgid line starts an entry, quoted
 * lines directly below extend it, and the next msgid or the end of the file stores it. A template
 * that cannot be opened gives an empty set.
 */
#include "tools/manual/WrittenTexts.h"

#include "app/Translation.h"

#include <QFile>
#include <QTextStream>

namespace {

// The text of a quoted line of the template, its escapes read.
QByteArray unquoted(const QString& line)
{
    const qsizetype open = line.indexOf(u'"');
    // Searching from the end keeps escaped quotes within the text.
    const qsizetype close = line.lastIndexOf(u'"');
    QByteArray text;
    if (open < 0 || close <= open)
        return text;
    const QByteArray bytes = line.mid(open + 1, close - open - 1).toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 1 < bytes.size()) {
            const char c = bytes[++i];
            text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

} // namespace

QSet<QString> WrittenTexts(const QString& templatePath)
{
    QFile file(templatePath);
    QSet<QString> texts;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    QTextStream lines(&file);
    QByteArray id;
    bool inId = false;
    const auto flush = [&] {
        // An entry with an empty msgid is not stored.
        if (!id.isEmpty())
            texts.insert(TranslateText(id.constData()).simplified());
        id.clear();
        inId = false;
    };
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        if (line.startsWith(QLatin1String("msgid "))) {
            flush();
            id = unquoted(line);
            inId = true;
        } else if (inId && line.startsWith(u'"')) {
            id += unquoted(line);
        } else {
            // A msgstr line ends the id, so quoted lines that continue the msgstr are not joined
            // to it.
            inId = false;
        }
    }
    // No msgid follows the last entry to store it.
    flush();
    return texts;
}
