/*
 * Plays the clamp meter on a simulated line, answering commands from an Image on a thread of its
 * own. Replies works out the faultless answer; Answer logs the command, applies the faults asked
 * for and writes the result. The log, the faults and the delay are shared with the test's thread
 * and guarded by mutex_, while image_ is set before the thread starts and read without the lock.
 */
#include "ClampSimulator.h"

#include <algorithm>
#include <cstdio>

namespace clamp {

Simulator::Simulator(Image image) : image_(std::move(image))
{
    // Started in the body, when all members are constructed, because Run uses them at once.
    thread_ = std::thread([this] { Run(); });
}

Simulator::~Simulator()
{
    // Stop comes first: join waits for Run, which returns only when ServeCommands does.
    line_.Stop();
    thread_.join();
}

// The command is matched as a prefix, and frame counts from 0 within the reply. A negative times
// never runs out; a positive one is counted down to 0, after which the entry is passed over.
void Simulator::Inject(const std::string& command, Fault fault, int frame, int times)
{
    std::lock_guard lock(mutex_);
    injections_.push_back({ command, fault, frame, times });
}

void Simulator::SpoilRecord(int n, Fault fault)
{
    std::lock_guard lock(mutex_);
    spoiled_[n] = fault;
}

std::vector<std::string> Simulator::Commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

// Counts whole commands only, unlike the prefix match of Inject.
int Simulator::Received(const std::string& command) const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(commands_.begin(), commands_.end(), command));
}

void Simulator::Run()
{
    // The instrument's line runs at 115200 Bd only.
    line_.ServeCommands(B115200, [this](const std::string& command) { Answer(command); });
}

// One element per frame, so that a fault can pick a single frame; an empty result means no answer
// at all. Screens are numbered from 1, records from 0.
std::vector<std::string> Replies(const Image& image, const std::string& command)
{
    if (command.empty())
        return { "{ok}\r\n" };
    if (command == "VC?")
        return { Simulator::VersionReply };
    if (command == "ID?")
        return { Simulator::IdReply };
    if (command == "{100,dir,}")
        return { Frame(image.directory(Simulator::Name)) };
    if (command.starts_with("{250,hdr,rec"))
        return { Frame(image.header()) };
    if (command == "{250,end,}")
        return { "{ok}\n" };
    int first = 0, last = 0;
    if (std::sscanf(command.c_str(), "{250,rec,scr%d}", &first) == 1) {
        if (first < 1 || static_cast<std::size_t>(first) > image.screens.size())
            return { "{fail}\n" };
        return { Frame(image.screens[static_cast<std::size_t>(first - 1)]) };
    }
    // A range such as rec3,rec5 yields two fields and frames 3, 4 and 5; a lone rec3 yields one
    // field and stands for itself.
    const int fields = std::sscanf(command.c_str(), "{250,rec,rec%d,rec%d}", &first, &last);
    if (fields < 1)
        return {};
    if (fields == 1)
        last = first;
    if (first < 0 || last < first || static_cast<std::size_t>(last) >= image.records.size())
        return { "{fail}\n" };
    std::vector<std::string> frames;
    for (int n = first; n <= last; ++n)
        frames.push_back(Frame(image.records[static_cast<std::size_t>(n)]));
    return frames;
}

void Simulator::SetReplyDelayMs(int ms)
{
    std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

void Simulator::Answer(const std::string& command)
{
    std::vector<std::string> frames = Replies(image_, command);
    std::string prefix;
    int delayMs = 0;
    {
        // The lock ends with this block, before the delay and the write, so a test can call in
        // meanwhile.
        std::lock_guard lock(mutex_);
        commands_.push_back(command);
        delayMs = delayMs_;
        int first = 0, last = 0;
        const int fields = std::sscanf(command.c_str(), "{250,rec,rec%d,rec%d}", &first, &last);
        for (int n = first; fields > 0 && n <= (fields == 2 ? last : first); ++n) {
            const auto spoiled = spoiled_.find(n);
            if (spoiled == spoiled_.end())
                continue;
            const auto index = static_cast<std::size_t>(n - first);
            if (spoiled->second == Fault::Silence)
                frames.clear();
            else if (spoiled->second == Fault::BadCheck && index < frames.size())
                frames[index][frames[index].size() - 4] ^= 0x55;
        }
        for (auto it = injections_.begin(); it != injections_.end(); ++it) {
            if (!command.starts_with(it->command) || it->times == 0)
                continue;
            if (it->times > 0)
                --it->times;
            const auto index = static_cast<std::size_t>(it->frame);
            switch (it->fault) {
            case Fault::BadCheck:
                // A data frame ends with the two check bytes, a brace and a newline, so the fourth
                // byte from the end is the low check byte.
                if (index < frames.size())
                    frames[index][frames[index].size() - 4] ^= 0x55;
                break;
            case Fault::Oversize:
                // The opening {250,dat, takes 9 characters, so byte 11 is the top byte of the
                // entry's 24-bit length, which becomes at least 0x7F0000.
                if (index < frames.size() && frames[index].size() > 11)
                    frames[index][11] = 0x7F;
                break;
            case Fault::Silence:
                frames.clear();
                break;
            case Fault::Fail:
                frames = { "{fail}\n" };
                break;
            case Fault::Garbage:
                prefix = "\x01{2x";
                break;
            }
            // Only the first live match acts on a command, so injections with the same prefix take
            // effect in the order they were added.
            break;
        }
    }
    std::string reply = prefix;
    for (const std::string& frame : frames)
        reply += frame;
    if (delayMs > 0)
        line_.SleepMs(delayMs);
    // Silence writes nothing, not even a prefix.
    if (!frames.empty())
        line_.Write(reply);
}

} // namespace clamp
