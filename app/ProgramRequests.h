#pragma once
// Decides what the program does next with what reaches it besides its commands: a close of the
// main window, a file a later start hands over, files dropped on the window. Given while work or
// a question holds the program, a request waits and is carried out after it, one by one in the
// order given, each as if given then. A close asks every log window whether it may close and
// closes none until all agree; Cancel anywhere leaves every window, the temporary folder and the
// program as they were. Once all agree the program ends and takes nothing more: a later start
// still waiting, or coming now, hears that the program is closing.
#include "platform/SingleInstance.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

class TVP;

class ProgramRequests final : public QObject {
    Q_OBJECT
public:
    explicit ProgramRequests(TVP& mainWindow);

    // A close of the main window: its close button, Exit, or the window system's request that
    // Qt dropped as a modal dialog blocked the window (`blocked`). True when the program ends
    // now: every log window agreed and has closed. Given while the program is held, it waits,
    // and an opening under way stops as its Cancel stops it (the file stays for another time);
    // a blocked one under a dialog that waits for the user, not for long work, is dropped.
    bool Close(bool blocked = false);
    // A later start hands `path` over (empty: only bring the window up); `reply` tells it
    // whether the file was taken or the program is closing.
    void HandOver(const QString& path, const platform::HandOverReply& reply = {});
    // Files dropped on the main window; `open` opens them.
    void Drop(std::function<void()> open);

    // A close was agreed: the program is ending.
    bool Ending() const { return ending_; }
    // Some work or question holds the program: a modal dialog or box is up (the splash aside),
    // an event loop runs inside the one the program idles in (a dialog just closed whose exec
    // has not returned to its command), the window takes no input, a page is being printed, or
    // a log is being read or prepared.
    bool Held() const;
    // A long work whose progress shows in a dialog of its own; the shared progress dialog and
    // the download dialog are known. A close given while one shows waits for its end.
    void AddLongWork(std::function<bool()> shown);

private:
    enum class Kind { Close, HandOver, Drop };
    struct Request {
        Kind kind;
        QString path = {};
        platform::HandOverReply reply = {};
        std::function<void()> open = {};
    };

    bool longWorkShown() const;
    void give(Request request);
    // Carries out the requests waiting, while nothing holds the program.
    void carryOut();
    // Asks every log window; once all agree, closes them and ends the program's requests.
    bool closeAgreed();
    void takeHandOver(const Request& request);

    TVP& vp_;
    std::deque<Request> waiting_;
    std::vector<std::function<bool()>> longWorks_;
    QTimer retry_;
    bool carrying_ = false;
    bool ending_ = false;
};
