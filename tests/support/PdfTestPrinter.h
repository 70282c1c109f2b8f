#pragma once
// Printing to a PDF file in tests: a high-resolution A4 printer without margins in place of
// the print dialog's printer, and the poppler tools that read the result back.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace testsupport {

// Turns `printer` (the print dialog's) into that PDF printer, as a dialog would.
inline void setUpPdfPrinter(QPrinter& printer, const QString& path,
    QPageLayout::Orientation orientation = QPageLayout::Landscape)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFullPage(true);
}

inline std::unique_ptr<QPrinter> makePdfPrinter(
    const QString& path, QPageLayout::Orientation orientation = QPageLayout::Landscape)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setUpPdfPrinter(*printer, path, orientation);
    return printer;
}

// Standard output of a poppler tool (pdfinfo, pdftotext -bbox, ...); empty when it failed.
inline QString runPdfTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one "Name: value" line of pdfinfo.
inline QString pdfInfoField(const QString& path, const QString& field)
{
    const QStringList lines =
        runPdfTool(QStringLiteral("pdfinfo"), { path }).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// One word of a PDF as `pdftotext -bbox` reads it, in points from the page's top left.
struct PdfWord {
    int page = 0; // 1 for the first
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size;
    std::vector<PdfWord> words;
};

// Every page of the PDF with its words; empty when the file could not be read.
inline std::vector<PdfPage> readPdfWords(const QString& path)
{
    const QString xml = runPdfTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    static const QRegularExpression item(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfPage> pages;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({ QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {} });
            continue;
        }
        if (pages.empty())
            continue;
        QString text = m.captured(7);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        pages.back().words.push_back({ int(pages.size()), text, QRectF(topLeft, bottomRight) });
    }
    return pages;
}

} // namespace testsupport
