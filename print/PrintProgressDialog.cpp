/*
 * Shows the progress of a long task and records a request to cancel it, without stopping anything
 * itself. The button, Escape and the close button all end in reject(), which sets a flag for the
 * running work to read through cancelRequested(). From then on setProgress() changes nothing.
 */
#include "print/PrintProgressDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace print {

PrintProgressDialog::PrintProgressDialog(
    QWidget* parent, const QString& title, const QString& cancelling)
    : QDialog(parent), cancelling_(cancelling)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel;
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 40);
    // Reserved now so that the switch to this text on cancelling doesn't resize the dialog.
    reserveStatusWidth(cancelling_);
    bar_ = new QProgressBar;
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    cancel_ = new QPushButton(tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &PrintProgressDialog::reject);
}

void PrintProgressDialog::setProgress(const QString& status, qint64 done, qint64 total)
{
    // Keeps a late report from overwriting the cancelling text.
    if (cancelRequested_)
        return;
    reserveStatusWidth(status);
    status_->setText(status);
    // Thousandths, multiplied before the integer division: 3 of 8 gives 375, where dividing first
    // would give 0.
    if (total > 0)
        bar_->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
}

void PrintProgressDialog::reserveStatusWidth(const QString& text)
{
    const int width = status_->fontMetrics().horizontalAdvance(text);
    // The width only grows, so shorter statuses don't shrink the dialog.
    if (width <= status_->minimumWidth())
        return;
    status_->setMinimumWidth(width);
    if (isVisible())
        adjustSize();
}

void PrintProgressDialog::reject()
{
    // QDialog::reject() is deliberately not called, as it would hide the dialog while the work
    // still runs.
    cancelRequested_ = true;
    status_->setText(cancelling_);
    cancel_->setEnabled(false);
}

void PrintProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A file dialog or a question closed just before may leave no window active: Escape went
    // nowhere.
    activateWindow();
    cancel_->setFocus();
}

void PrintProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace print
