#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// The unattended check "LumarixClassic log.wzd -batch": opens the log without any window or
// message box, writes log_test.wzd and log_test.wzdx beside it and prints one line per step.

// True when the arguments (without the program name) ask for the check. The program tests
// this before it creates any window, so the check runs headless and alone.
bool IsBatchInvocation(const QStringList& arguments);

// Before the application object exists: the check needs no display, so it runs on the
// offscreen platform unless one is chosen.
void PrepareBatchEnvironment(int argc, char** argv);

// Runs the check on a wzd log. Returns the exit status: 0 when every step passed, 1 when one
// failed, 2 when the path names no wzd log (nothing is printed then).
int RunBatchCheck(const QString& path, std::ostream& out);

// The names the check writes: the file's extension (".wzd" in either case) becomes
// "_test.wzd", and the wzdx name is that with ".wzdx"; the folders are left as they are.
QString BatchTestName(const QString& path);
QString BatchWzdxName(const QString& testName);
