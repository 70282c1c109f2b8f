/*
 * Runs one report from start to end on a given printer and turns each outcome, whether a printer
 * that will not start, a cancel, an error, a failed finish or success, into a ReportJobResult.
 */
#include "print/ReportJob.h"

#include "print/PainterCanvas.h"

#include <QObject>
#include <QPrinter>

#include <exception>

namespace print {

ReportJobResult runReportJob(QPrinter& printer, ReportSource& source, const ReportChoices& choices,
    const PrintTexts& texts, const ReportTexts& reportTexts, const QImage* logo,
    ReportPrinter::StatusSink status, ReportPrinter::Pump pump)
{
    PainterCanvas canvas(printer);
    if (!canvas.isActive())
        return { false, false, QObject::tr("The printer could not start the document.") };
    try {
        ReportPrinter report(canvas, source, texts, reportTexts, logo);
        report.setStatusSink(std::move(status));
        report.setPump(std::move(pump));
        report.PrintReport(choices);
    } catch (const ReportCancelled& cancelled) {
        // ReportCancelled is itself a std::exception, so it is caught first; the other order would
        // report a cancel as a failure.
        canvas.abort();
        return { false, true, QString::fromLatin1(cancelled.what()) };
    } catch (const std::exception& error) {
        canvas.abort();
        return { false, false, QString::fromLocal8Bit(error.what()) };
    }
    // Reached only when the whole report was drawn; the canvas's own write failure is preferred to
    // the general text.
    if (!canvas.finish())
        return { false, false,
            canvas.writeFailure().isEmpty()
                ? QObject::tr("The printer could not finish the document.")
                : canvas.writeFailure() };
    return { true, false, {} };
}

} // namespace print
