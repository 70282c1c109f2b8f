#pragma once
// Printing to a PDF file in tests: a high-resolution A4 printer without margins in place of
// the print dialog's printer, and the poppler tools that read the result back.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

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

} // namespace testsupport
