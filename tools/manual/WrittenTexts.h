#pragma once
// Every text the program can write, in the language it speaks now: each text of the
// translators' template through the running catalogue. Messages and the words of reports are
// among them, whether or not a window of the manual's build shows them.
#include <QSet>
#include <QString>

// Empty when the template cannot be read.
QSet<QString> WrittenTexts(const QString& templatePath);
