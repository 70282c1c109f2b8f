#pragma once
// Program-wide values: build number and version text, the user's language code, the
// update-pointer addresses and the main window's title.
#include "model/BuildNumber.h"

#include <QString>
#include <QStringList>

inline constexpr char VersionText[] = "Classic 4.6";
// The program's name as its boxes and settings carry it.
inline constexpr char ProgramTitle[] = "Lumarix Classic";
// The program's own file name; its version is VersionText.
inline constexpr char ProgramFileName[] = "LumarixClassic";

// "en" until MainWindowTitle() sets it: the user's locale name (such as "de-DE"), or the
// language of the catalogue in use when that differs from the locale's.
extern QString LanguageCode;

// The two update-pointer documents in the order they are tried (the second address first).
// LUMARIX_UPDATE_POINTERS, two addresses separated by blanks, replaces them (tests serve the
// documents locally).
QStringList UpdatePointerUrls();

// "Lumarix " + the program's version text; also sets LanguageCode.
QString MainWindowTitle();

// VersionText for the program itself. For a library of the "libs" folder (by base name, such
// as "Drexo_Q5x"): the version it gives of itself (its export <name without '_'>_QueryDLLVersion),
// else the four dotted numbers of its versioned file name (libDrexo_Q5x.so.1.2.3.4 gives
// 1.2.3.4, missing numbers are 0), else its file name; "0.0.0.0" when there is no such library.
QString FileVersionText(const QString& moduleName);
