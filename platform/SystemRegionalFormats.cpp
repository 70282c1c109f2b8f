/*
 * Turns a Qt locale's date and time patterns into the program's own letters and one-character
 * separators. Both public functions go through convert, which runs convertPattern once for the
 * date and once for the time, each with its own separator variable. The pattern itself keeps a
 * neutral mark, '/' or ':', where the locale's separator stood.
 */
#include "platform/SystemRegionalFormats.h"

#include <QLocale>

namespace platform {

namespace {

// Qt's pattern letters to the program's: M month, m minute (n), H/h hour, s second. The
// zone ("t") and the day-half marker are dropped: times show on the 24-hour clock.
std::string convertPattern(const QString& qt, char& separator, char separatorMark)
{
    std::string out;
    for (qsizetype i = 0; i < qt.size(); ++i) {
        const QChar c = qt[i];
        if (c == u'\'') {
            const qsizetype end = qt.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? qt.size() : end;
            // Quoted text is copied whole, so its letters are not taken for fields; without a
            // closing quote it runs to the end.
            out += '"' + qt.mid(i + 1, stop - i - 1).toStdString() + '"';
            i = stop;
        } else if (c == u'M') {
            out += 'm';
        } else if (c == u'm') {
            out += 'n';
        } else if (c == u'H' || c == u'h') {
            out += 'h';
        } else if (c == u'd' || c == u'y' || c == u's') {
            out += char(c.unicode());
        } else if (c == u't' || c == u'A' || c == u'a' || c == u'P' || c == u'p') {
            // dropped with the blank before it
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        } else if (c.unicode() < 0x80 && !c.isLetterOrNumber() && c != u' ') {
            // The first mark found becomes the separator: "dd.MM.yyyy" gives "dd/mm/yyyy" and '.'.
            // A different mark later on stays as it is.
            if (separator == 0)
                separator = char(c.unicode());
            out += char(c.unicode()) == separator ? separatorMark : char(c.unicode());
        } else if (c.unicode() < 0x80) {
            // Blanks, digits and other letters pass unchanged; non-ASCII characters outside quotes
            // are dropped.
            out += char(c.unicode());
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

RegionalFormats convert(const QLocale& locale)
{
    RegionalFormats formats;
    const QString point = locale.decimalPoint();
    // A decimal point that is not one ASCII character cannot go into a char, so '.' replaces it.
    formats.decimalSeparator =
        point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
    char dateSeparator = 0;
    char timeSeparator = 0;
    formats.dateTime.shortDate =
        convertPattern(locale.dateFormat(QLocale::ShortFormat), dateSeparator, '/');
    formats.dateTime.longTime =
        convertPattern(locale.timeFormat(QLocale::LongFormat), timeSeparator, ':');
    formats.dateTime.dateSeparator = dateSeparator ? dateSeparator : '/';
    formats.dateTime.timeSeparator = timeSeparator ? timeSeparator : ':';
    return formats;
}

} // namespace

const RegionalFormats& systemRegionalFormats()
{
    static const RegionalFormats formats = convert(QLocale::system());
    return formats;
}

RegionalFormats regionalFormatsOf(const char* localeName)
{
    return convert(QLocale(QString::fromLatin1(localeName)));
}

} // namespace platform
