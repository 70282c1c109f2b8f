#pragma once
// One report as a print job on a printer the caller set up (dialog, orientation, or a PDF
// in tests). A failure part way aborts the document and says what failed; the source's own
// guard restores the log window.
#include "print/ReportPrinter.h"

class QPrinter;

namespace print {

struct ReportJobResult {
    bool ok = false;
    bool cancelled = false; // by the pump; the document was dropped
    QString failure;
};

ReportJobResult runReportJob(QPrinter& printer, ReportSource& source, const ReportChoices& choices,
    const PrintTexts& texts, const ReportTexts& reportTexts, const QImage* logo = nullptr,
    ReportPrinter::StatusSink status = {}, ReportPrinter::Pump pump = {});

} // namespace print
