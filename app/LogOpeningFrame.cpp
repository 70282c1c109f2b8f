/*
 * Answers the main window's questions about one log by passing them on to the TVen it wraps, and
 * reduces the log's data to plain indexes, counts and record values. Nothing about the log is
 * cached: positions, counts and records are read from the log window at each call.
 */
#include "app/LogOpeningFrame.h"

#include "logwindow/TVen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QVBoxLayout>

LogOpeningFrame::LogOpeningFrame(TVen* window, QWidget* parent)
    : LogWindowBase(parent), window_(window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the log window to the layout makes the frame its Qt parent, so it is deleted together
    // with the frame.
    layout->addWidget(window_);
    WindowMenuItem = window_->WindowMenuItem;
    setWindowTitle(window_->windowTitle());
    // The signal reports later changes only, so the present title has to be copied separately
    // above.
    connect(window_, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
}

bool LogOpeningFrame::Preparing() const
{
    return window_->Preparing();
}

bool LogOpeningFrame::MayClose()
{
    return window_->MayClose();
}

int LogOpeningFrame::ActivePage() const
{
    return window_->IndiceHoja();
}

void LogOpeningFrame::ShowPage(int page)
{
    window_->HojaPestanyas->setCurrentIndex(page);
}

bool LogOpeningFrame::IsPageVisible(int page) const
{
    // The rapid voltage changes have no tab of their own; the Pages menu reaches them.
    if (page == LogPage::RVC)
        return window_->count(CountVRT) > 0;
    return window_->HojaPestanyas->isTabVisible(page);
}

QComboBox* LogOpeningFrame::PhaseSelector() const
{
    return window_->findChild<QComboBox*>(QStringLiteral("CBPhase"));
}

EventPositions LogOpeningFrame::Events() const
{
    const LogView& w = window_->View;
    EventPositions e;
    e.CurrentProfile = w.CurrentProfile;
    e.ProfileCount = static_cast<int>(w.Profiles.size());
    e.CurrentScreen = w.CurrentScreen;
    e.ScreenCount = static_cast<int>(w.Screens.size());
    e.CurrentWaveEvent = w.CurrentWaveEvent;
    e.WaveEventCount = static_cast<int>(w.WaveEvents.size());
    e.FirstInrush = w.FirstInrush;
    e.CurrentInrush = w.CurrentInrush;
    e.LastInrush = w.LastInrush;
    e.CurrentTransient = w.CurrentTransient;
    e.FirstTransient = w.FirstTransient;
    e.LastTransient = w.LastTransient;
    return e;
}

int LogOpeningFrame::RecordCount() const
{
    return static_cast<int>(window_->Records.Count());
}

std::uint8_t LogOpeningFrame::RecordKind(int index) const
{
    // The index is cast to unsigned without a check, so callers must stay between 0 and
    // RecordCount() - 1; -1 would become 4294967295.
    return window_->Records.Item(static_cast<std::uint32_t>(index)).kindTag;
}

double LogOpeningFrame::RecordTime(int index) const
{
    return window_->Records.Get(static_cast<std::uint32_t>(index))->time;
}

void LogOpeningFrame::closeEvent(QCloseEvent* event)
{
    // A close agreed beforehand goes through CloseAgreed(), any other through close(). False from
    // either keeps the frame open, and the base class then never sees the event.
    if (!(closingAgreed() ? window_->CloseAgreed() : window_->close())) {
        event->ignore();
        return;
    }
    LogWindowBase::closeEvent(event);
}
