/*
 * Turns the protocol's OnPace requests into single shots of a QTimer, whose timeout runs
 * PaceElapsed through the owner's runner; a new request restarts the timer, replacing a pause
 * still pending.
 */
#include "instruments/PacedRecorderProtocol.h"

#include <QTimer>

PacedRecorderProtocol::PacedRecorderProtocol(Runner run) : pace_(new QTimer)
{
    pace_->setSingleShot(true);
    pace_->setTimerType(Qt::PreciseTimer);
    QObject::connect(pace_, &QTimer::timeout, pace_,
        [this, run = std::move(run)] { run([this] { PaceElapsed(); }); });
    OnPace = [this](int milliseconds) { pace_->start(milliseconds); };
}

PacedRecorderProtocol::~PacedRecorderProtocol()
{
    // The protocol may go from inside the timer's own signal.
    pace_->stop();
    pace_->deleteLater();
}

void PacedRecorderProtocol::StopPacing()
{
    pace_->stop();
}
