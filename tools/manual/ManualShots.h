#pragma once
// Pictures of the program for the manual, each taken from the real main window showing a
// generated log, or from one of its dialogs, in the language of the running catalogue.
#include <QImage>
#include <QString>

#include <map>

// Pictures by name, as the manual's Markdown refers to them ("voltage.png" and so on).
std::map<QString, QImage> TakeManualShots(const QString& scratchFolder);
