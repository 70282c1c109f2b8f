#include "app/ProgramRequests.h"

#include "app/LogWindowBase.h"
#include "app/TDialDescarga.h"
#include "app/TSplashScreen.h"
#include "app/TVP.h"
#include "platform/BlockedCloseRequests.h"
#include "print/PrintProgressDialog.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

ProgramRequests::ProgramRequests(TVP& mainWindow) : QObject(&mainWindow), vp_(mainWindow)
{
    // The one wait of the program's requests: whatever holds it has no signal for its end (a
    // command goes on below a dialog's closed loop), so it is looked at again until free.
    retry_.setSingleShot(true);
    retry_.setInterval(100);
    connect(&retry_, &QTimer::timeout, this, &ProgramRequests::carryOut);
    auto* blocked = new platform::BlockedCloseRequests(mainWindow);
    connect(
        blocked, &platform::BlockedCloseRequests::closeRequested, this, [this] { Close(true); });
}

void ProgramRequests::AddLongWork(std::function<bool()> shown)
{
    longWorks_.push_back(std::move(shown));
}

bool ProgramRequests::longWorkShown() const
{
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<const print::PrintProgressDialog*>(window) && window->isVisible())
            return true;
    if (vp_.DialDescarga && vp_.DialDescarga->isVisible())
        return true;
    return std::any_of(
        longWorks_.begin(), longWorks_.end(), [](const auto& shown) { return shown(); });
}

bool ProgramRequests::Held() const
{
    // A dialog's nested event loop, a printout switching the legends, a box raised while a log
    // loads: a request carried out there would run inside that work and take the options it
    // has switched for the time.
    const QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != vp_.SplashScreen) || !vp_.isEnabled() || vp_.PrintingPage ||
        (vp_.OpeningLog && vp_.OpeningLog()))
        return true;
    // A dialog closed in this turn of its loop no longer counts as modal, yet its command
    // still runs below.
    if (QThread::currentThread()->loopLevel() > vp_.IdleLoopLevel)
        return true;
    const QList<LogWindowBase*> windows = vp_.LogWindows();
    return std::any_of(windows.begin(), windows.end(),
        [](const LogWindowBase* window) { return window->Preparing(); });
}

bool ProgramRequests::Close(bool blocked)
{
    if (ending_)
        return true;
    if (blocked && !longWorkShown())
        return false;
    if (!carrying_ && waiting_.empty() && !Held()) {
        carrying_ = true;
        const bool agreed = closeAgreed();
        carrying_ = false;
        // What was given during the questions comes after them.
        if (!agreed && !waiting_.empty())
            retry_.start();
        return agreed;
    }
    // A read loses nothing when it stops: the file is there for another time.
    if (vp_.OpeningLog && vp_.OpeningLog() && vp_.StopOpening)
        vp_.StopOpening();
    // A second close given before the first was carried out is the same request: given then,
    // it would have met the first one's question, or a program that had ended.
    if (waiting_.empty() || waiting_.back().kind != Kind::Close)
        waiting_.push_back({ Kind::Close });
    retry_.start();
    return false;
}

void ProgramRequests::HandOver(const QString& path, const platform::HandOverReply& reply)
{
    if (ending_) {
        if (reply)
            reply(platform::HandOverAnswer::Closing);
        return;
    }
    // The program comes forward with what holds it in front; the window maximised over a
    // modal dialog would hide the one thing that takes input.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && Held()) {
        modal->raise();
        modal->activateWindow();
    }
    give({ Kind::HandOver, path, reply });
}

void ProgramRequests::Drop(std::function<void()> open)
{
    if (!ending_)
        give({ Kind::Drop, {}, {}, std::move(open) });
}

void ProgramRequests::give(Request request)
{
    waiting_.push_back(std::move(request));
    carryOut();
}

void ProgramRequests::carryOut()
{
    // Called again from inside a request being carried out (its work turns the event loop):
    // that one ends first, then the loop below takes the next.
    if (carrying_)
        return;
    carrying_ = true;
    while (!waiting_.empty() && !ending_ && !Held()) {
        const Request next = std::move(waiting_.front());
        waiting_.pop_front();
        switch (next.kind) {
        case Kind::Close:
            if (closeAgreed())
                vp_.close();
            break;
        case Kind::HandOver:
            takeHandOver(next);
            break;
        case Kind::Drop:
            next.open();
            break;
        }
    }
    carrying_ = false;
    if (!waiting_.empty() && !ending_)
        retry_.start();
}

bool ProgramRequests::closeAgreed()
{
    QList<QPointer<LogWindowBase>> windows;
    for (LogWindowBase* window : vp_.LogWindows())
        windows.append(window);
    for (const QPointer<LogWindowBase>& window : windows)
        if (window && !window->MayClose())
            return false;
    ending_ = true;
    retry_.stop();
    // Nothing more opens: a later start still waiting hears that the program is closing.
    for (const Request& request : std::exchange(waiting_, {}))
        if (request.reply)
            request.reply(platform::HandOverAnswer::Closing);
    for (const QPointer<LogWindowBase>& window : windows)
        if (window)
            window->CloseAgreed();
    return true;
}

void ProgramRequests::takeHandOver(const Request& request)
{
    vp_.showMaximized();
    vp_.raise();
    vp_.activateWindow();
    // Answered before the file opens: its opening may raise a box that stays up a long time.
    if (request.reply)
        request.reply(platform::HandOverAnswer::Taken);
    if (!request.path.isEmpty())
        vp_.OpenFromCommandLine(request.path);
}
