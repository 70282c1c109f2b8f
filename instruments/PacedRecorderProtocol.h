#pragma once
// The recorder's protocol with the owner's pace timer: the echo pauses and the wait for the
// next second run as single shots of one timer, each handed to the owner's runner, which
// guards the call and keeps the protocol alive through it.
#include "instruments/Protocolo6250.h"

#include <functional>

class QTimer;

class PacedRecorderProtocol : public instruments::Protocolo6250 {
public:
    using Runner = std::function<void(const std::function<void()>& step)>;
    explicit PacedRecorderProtocol(Runner run);
    ~PacedRecorderProtocol() override;

    // A pause asked for is dropped: nothing more goes out.
    void StopPacing();

private:
    QTimer* pace_;
};
