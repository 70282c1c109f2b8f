#pragma once
// Program start: one instance per user; a later start hands its file to the running one.
#include <QString>
#include <QStringList>

inline constexpr char InstanceKey[] = "LUMARIX_CLASIC";

// The path a later start hands over: the absolute path of its first argument when that names
// an existing file (the running instance has another working folder), else empty.
QString HandOverPath(const QStringList& arguments);

// Runs the program inside the application object; returns the exit code (always 0).
int RunProgram();
