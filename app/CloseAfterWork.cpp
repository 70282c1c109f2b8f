/*
 * Remembers a blocked close request by starting a 100 ms single-shot timer. Each tick either
 * closes the main window or, while something still holds the program, starts the timer again.
 * Further requests in the meantime only restart the same timer, so they lead to one close.
 */
#include "app/CloseAfterWork.h"

#include "app/TVP.h"
#include "platform/BlockedCloseRequests.h"
#include "print/PrintProgressDialog.h"

#include <algorithm>

CloseAfterWork::CloseAfterWork(TVP& mainWindow) : QObject(&mainWindow), vp_(mainWindow)
{
    retry_.setSingleShot(true);
    retry_.setInterval(100);
    connect(&retry_, &QTimer::timeout, this, &CloseAfterWork::closeWhenFree);
    auto* requests = new platform::BlockedCloseRequests(mainWindow);
    connect(requests, &platform::BlockedCloseRequests::closeRequested, this,
        &CloseAfterWork::closeRequested);
}

void CloseAfterWork::closeRequested()
{
    if (longWorkShown())
        retry_.start();
}

bool CloseAfterWork::longWorkShown() const
{
    // A progress dialog may exist while hidden, so its visibility decides.
    const QList<print::PrintProgressDialog*> shown = vp_.findChildren<print::PrintProgressDialog*>();
    return std::any_of(shown.begin(), shown.end(),
        [](const print::PrintProgressDialog* progress) { return progress->isVisible(); });
}

void CloseAfterWork::closeWhenFree()
{
    // The work's own end may still run below a nested event loop, or raise a box.
    if (longWorkShown() || vp_.HandOverMustWait()) {
        retry_.start();
        return;
    }
    vp_.close();
}
