#pragma once
// A download protocol that ends as soon as it starts, with a code of the test's choosing.
#include "instruments/Protocolo.h"

#include <stdexcept>

class FinishingProtocol : public instruments::Protocolo {
public:
    FinishingProtocol(int code, bool throws)
        : Protocolo('F', instruments::SystemCalendarClock()), code_(code), throws_(throws)
    {
    }
    void BytesReceived(const std::uint8_t*, std::size_t) override { }
    void Start() override
    {
        if (throws_)
            throw std::runtime_error("frame out of order");
        MemoryImage = { 0x62, 0x80, 0x00 };
        Finished(code_);
    }
    void Resend() override { }
    bool TimedOut() override { return false; }

private:
    int code_;
    bool throws_;
};
