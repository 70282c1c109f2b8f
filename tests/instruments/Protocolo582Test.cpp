/*
 * Drives the clamp-meter protocol without a line or a clock: a test feeds replies in as text,
 * calls TimedOut itself and checks which commands come out. Owner records what the protocol sends
 * and reports through its callbacks, and small builders make valid or damaged frames. A download
 * must go through version, identity, directory and header before records are asked for, so the
 * tests start with toDirectory and feed the rest in that order. They cover the choice of area, the
 * size of record blocks, repeated requests and records that are left out.
 */
#include "ClampImageBuilder.h"

#include "instruments/Protocolo582.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using instruments::IdentityText;
using instruments::Protocolo582;

using clamp::Frame;

std::string Directory(int screens, int area1, int area2, int area3, int concat)
{
    // The cast is needed because braces do not allow an int to be narrowed to 16 bits implicitly.
    const auto count = [](int n) { return static_cast<std::uint16_t>(n); };
    return Frame(clamp::DirectoryEntry(
        "582 Clamp", screens, { count(area1), count(area2), count(area3), count(concat) }));
}

std::string Header(std::uint32_t records, int function)
{
    return Frame(clamp::HeaderEntry(records, function, 900, 1, 1));
}

// The number goes into the value at offset 16 only; the framing is added around the finished
// entry.
std::string Record(int n)
{
    clamp::Entry entry(clamp::kTrendEntry);
    entry.i16(16, n);
    return Frame(entry);
}

std::string Corrupted(std::string frame)
{
    // XOR with a non-zero value always changes the byte, so the check cannot pass by chance.
    frame[frame.size() - 4] ^= 0x55; // the check value
    return frame;
}

struct Owner {
    Protocolo582 protocol;
    std::vector<std::string> sent;
    std::vector<std::string> log;
    std::optional<int> finished;
    std::optional<std::array<bool, 3>> areas;
    std::string firmware, serial, model;
    bool timerArmed = false;
    bool notResponding = false;

    // The callbacks hold `this`, so an Owner must stay where it was made; a copy would still
    // report into the first one.
    Owner()
    {
        protocol.OnSend = [this](const std::string& text) { sent.push_back(text); };
        protocol.OnLog = [this](const std::string& line) { log.push_back(line); };
        protocol.OnTimer = [this](bool enable, int) { timerArmed = enable; };
        protocol.OnFinished = [this](int code) { finished = code; };
        protocol.OnAreas = [this](bool a, bool b, bool c) {
            areas = std::array<bool, 3> { a, b, c };
        };
        protocol.OnNotResponding = [this] { notResponding = true; };
        // Whatever is neither firmware nor model is stored as the serial number.
        protocol.OnIdentity = [this](IdentityText which, const std::string& text) {
            (which == IdentityText::Firmware       ? firmware
                    : which == IdentityText::Model ? model
                                                   : serial) = text;
        };
    }

    // Hands over the whole text as one arrival, which may hold several frames, as the reply to a
    // block does.
    void feed(const std::string& bytes)
    {
        protocol.BytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // Start, version, identity: the directory is asked for next.
    void toDirectory()
    {
        protocol.Start();
        feed("V1.02,2024-01-01 build\n");
        feed("582,X12345678,more text\n");
    }
    // Needs at least one sent command, so Start has to come first.
    const std::string& last() const { return sent.back(); }
};

// ---- version, identity, silence ----

TEST(Protocolo582, VersionAndIdentityTextsFromTheirReplies)
{
    Owner o;
    o.toDirectory();
    EXPECT_EQ(o.sent, (std::vector<std::string> { "VC?\r", "ID?\r", "{100,dir,}\r" }));
    // The firmware is the text before the first comma. The serial number is the second field
    // without its first character: X12345678 gives 12345678.
    EXPECT_EQ(o.firmware, "V1.02");
    EXPECT_EQ(o.serial, "12345678");

    // Without a comma there is no field to take, and both texts become N/A.
    Owner bare;
    bare.protocol.Start();
    bare.feed("no comma in this version\n");
    bare.feed("no comma in this identity\n");
    EXPECT_EQ(bare.firmware, "N/A");
    EXPECT_EQ(bare.serial, "N/A");
}

TEST(Protocolo582, SilentInstrumentIsAskedThreeTimesThenTheDownloadEnds)
{
    Owner o;
    o.protocol.Start();
    EXPECT_TRUE(o.protocol.TimedOut());
    EXPECT_TRUE(o.protocol.TimedOut());
    EXPECT_FALSE(o.protocol.TimedOut());
    // One request comes from Start and three more over the three time-outs, four in all, although
    // the last time-out ends the download.
    EXPECT_EQ(o.sent, (std::vector<std::string>(4, "VC?\r")));
    EXPECT_TRUE(o.notResponding);
    EXPECT_EQ(o.finished, 0);

    Owner later; // silence after the version: no not-responding box, but the end all the same
    later.toDirectory();
    for (int i = 0; i < 3; ++i)
        later.protocol.TimedOut();
    EXPECT_FALSE(later.notResponding);
    EXPECT_EQ(later.finished, 0);
}

// ---- directory ----

TEST(Protocolo582, DirectoryCountsChooseTheNextRequest)
{
    struct Case {
        int area1, area2, area3, concat;
        const char* next; // nullptr: the user is asked
        std::array<bool, 3> offered;
    };
    // All counts zero ends at once. Area 3 alone still asks the user, while area 2 alone is read
    // directly. A fourth count above zero goes to recC without a question, even though areas 1 and
    // 3 hold data too.
    for (const Case& c : { Case { 0, 0, 0, 0, "{250,end,}\r", {} },
             Case { 0, 0, 4, 0, nullptr, { false, false, true } },
             Case { 0, 1, 0, 0, "{250,hdr,rec2,hdr1}\r", {} },
             Case { 2, 0, 1, 3, "{250,hdr,recC,hdr1}\r", {} } }) {
        Owner o;
        o.toDirectory();
        o.feed(Directory(0, c.area1, c.area2, c.area3, c.concat));
        EXPECT_EQ(o.model, "582 Clamp");
        if (c.next) {
            EXPECT_EQ(o.last(), c.next);
            EXPECT_FALSE(o.areas);
        } else {
            // While the user is asked nothing new is sent and the timer is off, so the answer may
            // take as long as it likes.
            EXPECT_EQ(o.last(), "{100,dir,}\r");
            EXPECT_EQ(o.areas, c.offered);
            EXPECT_FALSE(o.timerArmed);
            // The choice leads to a second directory request, which is why the same directory is
            // fed again before the header is asked for.
            o.protocol.SelectArea(3);
            o.feed(Directory(0, c.area1, c.area2, c.area3, c.concat));
            EXPECT_EQ(o.last(), "{250,hdr,rec3,hdr1}\r");
        }
    }
    Owner empty;
    empty.toDirectory();
    empty.feed(Directory(0, 0, 0, 0, 0));
    EXPECT_EQ(empty.protocol.MemoryImage, std::vector<std::uint8_t>(20, 0));
}

TEST(Protocolo582, DirectoryThatIsNoCheckedFrameIsAskedAgain)
{
    // The third reply is a well-formed frame, but its 20-byte entry is no directory, so a passing
    // check alone is not enough.
    for (const std::string& reply :
        { Corrupted(Directory(0, 0, 0, 0, 0)), std::string("{fail}\n"), Frame(clamp::Entry(20)) }) {
        Owner o;
        o.toDirectory();
        o.feed(reply);
        // The three commands of toDirectory and one repeat.
        EXPECT_EQ(o.sent.size(), 4u);
        EXPECT_EQ(o.last(), "{100,dir,}\r");
        EXPECT_TRUE(o.protocol.MemoryImage.empty());
    }
}

// ---- records ----

// Runs a download of `records` trend records, answering record requests from `answer`.
template<class Answer> void Download(Owner& o, std::uint32_t records, Answer answer)
{
    o.toDirectory();
    o.feed(Directory(0, 0, 0, 0, static_cast<int>(records)));
    o.feed(Header(records, 0));
    // Ends the loop after 100 replies if the protocol keeps asking without finishing.
    for (int guard = 0; guard < 100 && !o.finished; ++guard) {
        const std::string command = o.last();
        if (command == "{250,end,}\r") {
            o.feed("{ok}\n");
            break;
        }
        int first = 0, last = -1;
        // A single request such as {250,rec,rec5} fills only the first number, so the range
        // becomes 5 to 5.
        if (std::sscanf(command.c_str(), "{250,rec,rec%d,rec%d}", &first, &last) < 2)
            last = first;
        o.feed(answer(first, last));
    }
}

std::string Records(int first, int last)
{
    std::string reply;
    for (int n = first; n <= last; ++n)
        reply += Record(n);
    return reply;
}

std::vector<std::string> RecordRequests(const Owner& o)
{
    std::vector<std::string> out;
    for (const auto& command : o.sent)
        if (command.starts_with("{250,rec,rec"))
            out.push_back(command);
    return out;
}

TEST(Protocolo582, RecordsAreAskedInBlocksOfFiveWhileMoreThanFiveAreLeft)
{
    struct Case {
        std::uint32_t records;
        std::vector<std::string> requests;
    };
    // A block needs more than five records left. Of 12, seven are left after the first block,
    // which gives a second block and two single requests. Of 10, exactly five are left, so all of
    // them are asked for singly. Of 11, six are left: one more block, then one record.
    for (const Case& c : { Case { 12,
                               { "{250,rec,rec0,rec4}\r", "{250,rec,rec5,rec9}\r",
                                   "{250,rec,rec10}\r", "{250,rec,rec11}\r" } },
             Case { 10,
                 { "{250,rec,rec0,rec4}\r", "{250,rec,rec5}\r", "{250,rec,rec6}\r",
                     "{250,rec,rec7}\r", "{250,rec,rec8}\r", "{250,rec,rec9}\r" } },
             Case { 11,
                 { "{250,rec,rec0,rec4}\r", "{250,rec,rec5,rec9}\r", "{250,rec,rec10}\r" } } }) {
        Owner o;
        Download(o, c.records, Records);
        EXPECT_EQ(RecordRequests(o), c.requests) << c.records;
        EXPECT_EQ(o.finished, '3');
        // 26 bytes come before the records.
        EXPECT_EQ(o.protocol.MemoryImage.size(), 26 + c.records * clamp::kTrendEntry);
    }
}

TEST(Protocolo582, BlockWithABadThirdFrameKeepsTwoAndAsksAgainFromTheThird)
{
    bool spoiled = false;
    Owner o;
    Download(o, 12, [&](int first, int last) {
        std::string reply;
        for (int n = first; n <= last; ++n)
            reply += n == 2 && !spoiled ? Corrupted(Record(n)) : Record(n);
        // Set after the first block has been answered, so record 2 is damaged once and passes when
        // asked for again.
        spoiled = spoiled || first == 0;
        return reply;
    });
    // Records 0 and 1 are kept, which leaves ten and allows a block from rec2. After it five are
    // left, so the rest go singly.
    EXPECT_EQ(RecordRequests(o),
        (std::vector<std::string> { "{250,rec,rec0,rec4}\r", "{250,rec,rec2,rec6}\r",
            "{250,rec,rec7}\r", "{250,rec,rec8}\r", "{250,rec,rec9}\r", "{250,rec,rec10}\r",
            "{250,rec,rec11}\r" }));
    EXPECT_EQ(o.protocol.MemoryImage.size(), 26 + 12 * clamp::kTrendEntry);
    EXPECT_EQ(o.finished, '3');
}

TEST(Protocolo582, RecordsFailingTheirCheckAreLeftOutAfterABoundedNumberOfRequests)
{
    // Records 3 and 4 of 8 never pass; every other record is asked for and kept.
    Owner o;
    Download(o, 8, [](int first, int last) {
        std::string reply;
        for (int n = first; n <= last; ++n)
            reply += n == 2 || n == 3 ? Corrupted(Record(n)) : Record(n);
        return reply;
    });
    const auto requests = RecordRequests(o);
    // Requests whose first record is n, alone or as the start of a block.
    const auto askedFrom = [&](int n) {
        // The character after the number is checked as well, so that rec1 would not also match
        // rec10.
        const std::string head = "{250,rec,rec" + std::to_string(n);
        return std::count_if(requests.begin(), requests.end(), [&](const std::string& command) {
            return command.starts_with(head + "}") || command.starts_with(head + ",");
        });
    };
    // Record 3's first try came inside the block from record 1.
    EXPECT_EQ(askedFrom(2), Protocolo582::FrameRepeatLimit - 1);
    // Record 3 also arrived damaged in earlier blocks, but behind a bad record 2. Those arrivals
    // do not count, so it gets its full number of requests once it comes first.
    EXPECT_EQ(askedFrom(3), Protocolo582::FrameRepeatLimit);
    EXPECT_EQ(askedFrom(7), 1);
    EXPECT_EQ(o.finished, '3');
    EXPECT_EQ(o.protocol.MemoryImage.size(), 26 + 6 * clamp::kTrendEntry);
    EXPECT_EQ(o.protocol.MemoryImage[10], 6); // the record count the decoder reads
    EXPECT_EQ(o.protocol.Lacking(),
        "Records whose data from the instrument kept failing its check were left out of the "
        "log: no. 3-4 of 8");
}

TEST(Protocolo582, UnansweredRecordIsLeftOutOnlyWhileTheMeterAnswersTheLineCheck)
{
    Owner o;
    o.toDirectory();
    o.feed(Directory(0, 0, 0, 0, 2));
    o.feed(Header(2, 0));
    ASSERT_EQ(o.last(), "{250,rec,rec0}\r");
    EXPECT_TRUE(o.protocol.TimedOut());
    EXPECT_TRUE(o.protocol.TimedOut());
    // The third time-out does not end the download here: it asks for the version again, to see
    // whether the meter still answers at all.
    EXPECT_TRUE(o.protocol.TimedOut());
    EXPECT_EQ(o.last(), "VC?\r");
    o.feed("V1.02,2024-01-01 build\n");
    // The version reply proves the line works, so record 0 is given up and the next one is asked
    // for.
    EXPECT_EQ(o.last(), "{250,rec,rec1}\r");
    o.feed(Record(1));
    o.feed("{ok}\n");
    EXPECT_EQ(o.finished, '3');
    EXPECT_EQ(o.protocol.Lacking(),
        "Records the instrument did not send were left out of the log: no. 1 of 2");

    Owner gone; // the line check goes unanswered too: the line is down
    gone.toDirectory();
    gone.feed(Directory(0, 0, 0, 0, 2));
    gone.feed(Header(2, 0));
    // Three time-outs for the record lead to the line check, and three more for the check end the
    // download. The meter had answered earlier, so it is not reported as not responding.
    for (int i = 0; i < 3; ++i)
        gone.protocol.TimedOut();
    ASSERT_EQ(gone.last(), "VC?\r");
    for (int i = 0; i < 3; ++i)
        gone.protocol.TimedOut();
    EXPECT_EQ(gone.finished, 0);
    EXPECT_FALSE(gone.notResponding);
}

TEST(Protocolo582, RepliesThatAreNoFrameWhereAFrameIsAwaitedAreAskedAgain)
{
    struct Case {
        const char* name;
        std::string reply;
    };
    std::string oversize = Record(0);
    oversize[11] = 0x7F; // announces a payload of millions of bytes
    for (const Case& c : { Case { "fail", "{fail}\n" }, Case { "empty", "{empty}\n" },
             Case { "oversize", oversize } }) {
        Owner o;
        o.toDirectory();
        // One filled area, number 2, leads to the header without a question.
        o.feed(Directory(0, 1, 0, 0, 0));
        o.feed(Header(1, 0));
        const auto before = o.sent.size();
        o.feed(c.reply);
        // Exactly one new request: a reply that is no frame must not set off several repeats.
        EXPECT_EQ(o.sent.size(), before + 1) << c.name;
        EXPECT_EQ(o.last(), "{250,rec,rec0}\r") << c.name;
        o.feed(Record(0));
        EXPECT_EQ(o.last(), "{250,end,}\r") << c.name;
    }
}

TEST(Protocolo582, GarbageBeforeAFrameIsDropped)
{
    Owner o;
    o.toDirectory();
    o.feed(Directory(0, 1, 0, 0, 0));
    o.feed(Header(1, 0));
    // The garbage holds an opening brace, as the text replies do, and arrives separately from the
    // frame. The image size below shows that none of it was stored.
    o.feed("\x01{2x");
    o.feed(Record(0));
    EXPECT_EQ(o.last(), "{250,end,}\r");
    EXPECT_EQ(o.protocol.MemoryImage.size(), 26 + clamp::kTrendEntry);
}

} // namespace
