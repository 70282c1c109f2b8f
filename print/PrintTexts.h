#pragma once
// The program's texts and date formats that appear on paper, gathered once per print job
// from the main window, the report dialog and the desktop's regional settings.
#include "platform/core/RegionalFormats.h"
#include "print/PageFrame.h"

#include <QString>

namespace print {

struct PrintTexts {
    FrameTexts frame;
    QString from = QStringLiteral("From ");
    QString toWithBlanks = QStringLiteral(" To ");
    QString summary = QStringLiteral("Summary");
    // The document name of a printed page.
    QString jobTitle = QStringLiteral("Power Quality Monitor report");
    platform::RegionalFormats formats;

    QString dateTime(double value) const
    {
        return QString::fromStdString(platform::dateTimeText(value, formats));
    }
};

} // namespace print
