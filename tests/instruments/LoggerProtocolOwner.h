#pragma once
// Stands in for the download dialog around a 6280 protocol: records what it sends, logs and
// reports, and lets a stand-in logger answer each command.
#include "LoggerFrames.h"
#include "LoggerPieces.h"

#include "instruments/Protocolo6280.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace loggertest {

struct Owner6280 {
    instruments::Protocolo6280 protocol;
    std::vector<std::string> sent;
    std::vector<std::string> log;
    std::vector<int> progress;
    std::optional<int> finished;
    bool timerArmed = false;
    // Answers each command once the protocol has sent it, when set.
    std::function<void(const std::string& command)> instrument;
    std::vector<std::string> pending;

    Owner6280()
    {
        protocol.OnSend = [this](const std::string& text) {
            sent.push_back(text);
            pending.push_back(text.substr(0, text.size() - 1));
        };
        protocol.OnLog = [this](const std::string& line) { log.push_back(line); };
        protocol.OnTimer = [this](bool enable, int) { timerArmed = enable; };
        protocol.OnFinished = [this](int code) { finished = code; };
        protocol.OnProgress = [this](const std::int32_t* percent) { progress.push_back(*percent); };
    }

    void feed(const std::string& bytes)
    {
        protocol.BytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // Lets the instrument answer until the protocol asks for nothing more.
    void pump()
    {
        while (instrument && !pending.empty()) {
            const std::string command = pending.front();
            pending.erase(pending.begin());
            instrument(command);
        }
    }
    void toDirectory()
    {
        protocol.Start();
        feed("{ok}\r\n");
    }
    void toRecords(const Bytes& directory)
    {
        toDirectory();
        feed(LoggerFrame(directory));
        feed(LoggerFrame(Bytes(decoders::kLoggerSettingsBytes, 7)));
    }
    bool logged(const std::string& line) const
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Serves the image but answers each of the `refused` commands with `reply` every time.
    void serveRefusing(
        const Bytes& image, std::vector<std::string> refused, std::string reply = "{fail}\r\n")
    {
        serve(image);
        instrument = [this, serve = instrument, refused = std::move(refused),
                         reply = std::move(reply)](const std::string& command) {
            if (std::find(refused.begin(), refused.end(), command) != refused.end())
                feed(reply);
            else
                serve(command);
        };
    }
    // Serves the whole image, one reply per command.
    void serve(const Bytes& image)
    {
        instrument = [this, image](const std::string& command) {
            if (command.empty())
                feed("{ok}\r\n");
            else if (const auto piece = loggertest::PieceFor(image, command))
                feed(LoggerFrame(*piece));
        };
    }
};

} // namespace loggertest
