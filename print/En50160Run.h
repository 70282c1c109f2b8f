#pragma once
// The EN50160 report of the report dialog's second tab: names the file (the user's choice, or
// a scratch file in the program's temporary folder), evaluates the log and writes the Rich
// Text on a worker beside the file, which it replaces once the run's end is heard on the main
// thread, then opens it. Each run has its own cancel token: a run whose dialog was closed
// meanwhile stops reading the log, opens nothing and leaves an earlier file whole.
#include "model/Configuration.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUrl;
namespace qz {
class vector;
}

class En50160Run : public QObject {
    Q_OBJECT
public:
    // Runs `work` off the main thread, then `finished` on the main thread.
    using Launcher = std::function<void(std::function<int()> work, std::function<void()> finished)>;
    // Opens the written report with the desktop's program; false when none opened it.
    using Opener = std::function<bool(const QUrl& file)>;
    // Asks for the file to save: proposed name and filter; empty when cancelled.
    using FileChooser = std::function<QString(const QString& name, const QString& filter)>;
    using Messenger = std::function<void(const QString& text)>;

    enum class Start { Started, EmptyLog, Busy, ChoiceCancelled };

    explicit En50160Run(QObject* parent = nullptr);
    // Abandons a live run: the log may go away with the owner.
    ~En50160Run() override;

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setOpener(Opener opener) { open_ = std::move(opener); }
    void setFileChooser(FileChooser chooser) { choose_ = std::move(chooser); }
    // Why a report was not written.
    void setMessenger(Messenger messenger) { tell_ = std::move(messenger); }
    // Where a written report that no program opened stays: a notice, no error.
    void setNotifier(Messenger notifier) { notify_ = std::move(notifier); }

    // The OK button on the EN50160 tab. `records` is read until the run ends or is abandoned.
    Start Begin(const qz::vector& records, const Configuration& config, bool openReport);

    // The dialog was closed: the current run opens nothing and writes no file. Returns once
    // the worker no longer reads the log.
    void Abandon();

    // True while any run lives, abandoned ones included: no second run may start meanwhile.
    bool Running() const { return live_ > 0; }

    // The temporary folder, "EN50160-Report-", a tick count and ".rtf".
    static QString ScratchName();
    static QString FileFilter();

Q_SIGNALS:
    // The current run has ended; `written` is false when the file could not be written (the
    // user has been told).
    void Finished(bool written);

private:
    struct State;
    void Ended(const std::shared_ptr<State>& state);

    Launcher launcher_;
    Opener open_;
    FileChooser choose_;
    Messenger tell_;
    Messenger notify_;
    std::shared_ptr<State> current_;
    int live_ = 0;
};
