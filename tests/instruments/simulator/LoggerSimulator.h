#pragma once
// Plays a 6280 logger on the master side of a pseudo-terminal at 115200 Bd: answers the
// identification probe, then every download command from a memory image, with faults on
// demand.
#include "LoggerImageBuilder.h"
#include "PseudoTerminal.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace loggertest {

class LoggerSimulator {
public:
    enum class Fault {
        SplitFrame, // the frame in three writes
        Garbage, // a stray byte before the frame
        BadCrc,
        SwappedCrc,
        Silence, // no reply at all
        ExtraBytes, // more bytes than the frame announces
        Busy, // "{busy}" instead of the reply
        Empty, // "{empty}"
        Fail, // "{fail}"
        LongerPayload, // 14 bytes more than the piece, announced in the frame
        ShorterPayload, // the piece cut to 30 bytes, announced in the frame
    };

    explicit LoggerSimulator(Bytes image = {});
    ~LoggerSimulator();
    LoggerSimulator(const LoggerSimulator&) = delete;
    LoggerSimulator& operator=(const LoggerSimulator&) = delete;

    const std::string& SlavePath() const { return line_.SlavePath(); }

    void SetImage(Bytes image);
    // The next download reply to `command` (without its "\r") carries the fault; once per call.
    void Inject(const std::string& command, Fault fault);
    // Answers nothing from now on (false: answers again).
    void SetSilent(bool silent);
    // A pause before each download reply, to watch a download in progress.
    void SetReplyDelayMs(int ms);

    // How often a command arrived ("\r" counts as "").
    int Received(const std::string& command) const;

private:
    void Run();
    void Handle(const std::string& command);
    void WriteFrame(std::string frame, Fault fault);

    test_support::PseudoTerminal line_;
    mutable std::mutex mutex_;
    Bytes image_;
    std::multimap<std::string, Fault> faults_;
    std::map<std::string, int> received_;
    bool identified_ = false; // the probe has asked for the identity: the download runs
    bool silent_ = false;
    int delayMs_ = 0;
    std::thread thread_;
};

} // namespace loggertest
