#pragma once
// The manual as a PDF: its Markdown text laid out by Qt with the program's pictures in place.
#include <QImage>
#include <QString>

#include <map>

// Writes `markdown` to `pdfPath` (A4): each level-1 heading starts a page, each picture named
// in the text is taken from `pictures` and fits the text width. "@VERSION@" in the text and `title`
// becomes `version`. False, with the reason on standard error, when a named picture is missing or
// the file cannot be written.
bool WriteManualPdf(QString markdown, const std::map<QString, QImage>& pictures,
    const QString& version, QString title, const QString& pdfPath);
