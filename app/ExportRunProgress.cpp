#include "app/ExportRunProgress.h"

#include "app/LogOpening.h"
#include "app/Translation.h"
#include "print/PrintProgressDialog.h"

#include <QApplication>
#include <QLocale>

namespace {

// Often enough for the bar to move smoothly, seldom enough to cost the worker nothing.
constexpr int kPollMs = 100;

} // namespace

ExportRunProgress::ExportRunProgress(TDlgExport& dialog, TDlgExport::RunProgress progress)
    : dialog_(&dialog), progress_(std::move(progress))
{
    started_.start();
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &ExportRunProgress::poll);
    timer_.start();
}

ExportRunProgress::~ExportRunProgress()
{
    delete shown_;
    if (arrow_)
        QApplication::restoreOverrideCursor();
}

void ExportRunProgress::poll()
{
    if (!dialog_ || !progress_.steps)
        return;
    const qint64 done = qint64(progress_.steps->done.load(std::memory_order_relaxed));
    const qint64 total = qint64(progress_.steps->total.load(std::memory_order_relaxed));
    if (!shown_) {
        // Once shown, it goes only with the assistant, at the run's end.
        if (arrow_ || started_.elapsed() < LogOpening::SaveProgressDelayMs)
            return;
        shown_ = new print::PrintProgressDialog(
            dialog_, progress_.title, TranslateText("Cancelling..."));
        // Its longest status, every step of the total done: the dialog keeps its size.
        const QString all = QLocale().toString(total);
        shown_->reserveStatusWidth(progress_.status.arg(all, all));
        shown_->show();
        // The pointer is free over Cancel, under the run's busy cursor.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        arrow_ = true;
    }
    if (shown_->cancelRequested()) {
        dialog_->BotonCancelClick();
        return;
    }
    shown_->setProgress(
        progress_.status.arg(QLocale().toString(done), QLocale().toString(total)), done, total);
}
