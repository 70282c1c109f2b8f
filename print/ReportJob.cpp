#include "print/ReportJob.h"

#include "print/PainterCanvas.h"

#include <QObject>
#include <QPrinter>

#include <exception>

namespace print {

ReportJobResult runReportJob(QPrinter& printer, ReportSource& source, const ReportChoices& choices,
    const PrintTexts& texts, const ReportTexts& reportTexts, const QImage* logo,
    ReportPrinter::StatusSink status)
{
    PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return { false, QObject::tr("The printer could not start the document.") };
    try {
        ReportPrinter report(canvas, source, texts, reportTexts, logo);
        report.setStatusSink(std::move(status));
        report.PrintReport(choices);
    } catch (const std::exception& error) {
        canvas.abort();
        return { false, QString::fromLocal8Bit(error.what()) };
    }
    if (!canvas.finish())
        return { false, QObject::tr("The printer could not finish the document.") };
    return { true, {} };
}

} // namespace print
