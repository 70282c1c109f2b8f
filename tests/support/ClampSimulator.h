#pragma once
// Plays a 582 clamp meter holding a memory image on the master side of a pseudo-terminal. It
// answers only at 115200 Bd: the identification probe's "\r" with "{ok}", then the version,
// identity, directory, area headers, single and ranged records, screens and the end command,
// each reply from the image's entries. Faults are put on the replies on demand.
#include "ClampImageBuilder.h"
#include "PseudoTerminal.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clamp {

// The meter's answer to a command (without its "\r") from its image, as frames; a text reply
// is one element, no element is silence.
std::vector<std::string> Replies(const Image& image, const std::string& command);

class Simulator {
public:
    static constexpr const char* Name = "582 Clamp";
    static constexpr const char* VersionReply = "V2.05,2023-11-30 clamp firmware\n";
    static constexpr const char* IdReply = "582,S58200042,clamp meter\n";

    enum class Fault {
        BadCheck, // the check value of one frame of the reply is wrong
        Oversize, // one frame of the reply announces millions of payload bytes
        Silence, // no reply
        Fail, // "{fail}" instead of the reply
        Garbage, // stray bytes before the reply
    };

    explicit Simulator(Image image);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& SlavePath() const { return line_.SlavePath(); }

    // The next `times` replies (-1: all) to commands beginning with `command` carry the fault;
    // BadCheck and Oversize hit frame `frame` (from 0) of a block.
    void Inject(const std::string& command, Fault fault, int frame = 0, int times = 1);
    // Every reply that holds record `n` (from 0) carries the fault: Silence leaves the whole
    // reply out, BadCheck spoils that record's frame. As a meter that cannot give one record.
    void SpoilRecord(int n, Fault fault);
    // The commands received, without their "\r", in order.
    std::vector<std::string> Commands() const;
    int Received(const std::string& command) const;
    // A pause before each reply, to watch a download in progress.
    void SetReplyDelayMs(int ms);

private:
    struct Injection {
        std::string command;
        Fault fault;
        int frame;
        int times;
    };

    void Run();
    void Answer(const std::string& command);

    test_support::PseudoTerminal line_;
    const Image image_;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::vector<Injection> injections_;
    std::map<int, Fault> spoiled_;
    int delayMs_ = 0;
    std::thread thread_;
};

} // namespace clamp
