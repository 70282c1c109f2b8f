#pragma once

#include <QMessageBox>
#include <QString>

#include <initializer_list>

class QDateEdit;
class QTimeEdit;

// Utility routines that need the application: messages, the short wait, remembered folders
// and the date-time pickers. The file and arithmetic routines live in the core
// (logfile/FileAccess.h, model/TimeWindow.h, model/UtilFormat.h, model/UtilCaption.h).

// In batch mode messages go to standard error and answer with the default button, so a
// headless run never stops at a modal box.
void SetBatchMessages(bool batch);
bool BatchMessages();

// A modal message box; an empty caption becomes "Error ". Returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(const QString& text, const QString& caption = {},
    QMessageBox::Icon icon = QMessageBox::Warning,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok);

// A notice: what was done is kept, and the user is told what it lacks (records of a download
// left out, screens not drawn). Titled as a notice, with the information icon, never as an
// error.
void ShowNotice(const QString& text);

// Returns after milliseconds (0 to 999) with the event loop running meanwhile, so windows
// keep painting and timers keep firing.
void Delay(int milliseconds);

// The folder a file dialog used last, kept as the settings value "Folder_" + key. Falls back
// to the home folder when nothing usable is stored.
QString LoadLastFolder(const QString& key);

// The root of an instrument's memory card: SCREENS, LIMITS, TASKS and DATA all present.
bool IsSdCardRoot(const QString& folder);
// Keeps the folder part of path (with its trailing separator); for "SdCard" and "SdUrl" the
// path itself.
void SaveLastFolder(const QString& key, const QString& path);

// A date picker and a time picker read and set as one date-time value (days since
// 30 December 1899). Setting 0 leaves the pickers as they are.
double GetTimeRangePicker(const QDateEdit& date, const QTimeEdit& time);
void SetTimeRangePicker(QDateEdit& date, QTimeEdit& time, double dateTime);
// Limits the date pickers to the whole days of [first, last]. The pickers are opened to any
// date first, so that limits and values can be written in any order.
void LimitTimeRangePickers(std::initializer_list<QDateEdit*> dates, double first, double last);
