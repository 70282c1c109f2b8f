/*
 * Asks the analyser who it is, which data revision and mode it has and whether it is on hold, and
 * turns the answers into result codes. A query sends a two-letter command, waits for its
 * acknowledgement and only then reads the reply. HoldInstrument runs the mode check first and
 * sends its own command only when that passes.
 */
#include "q5xlib/AnalyserLink.h"

#include "q5xlib/AnalyserTexts.h"

namespace q5x {

Q5xErrorCode AnalyserLink::ReadIdentity(char* buffer)
{
    if (!CommandAcked("ID"))
        return Q5X_NO_ANSWER;
    std::array<char, kIdentityCapacity + 1> scrap;
    // The reply is read even when the caller wants no text; a null buffer sends it to scrap.
    ReadField(buffer != nullptr ? buffer : scrap.data(), kIdentityCapacity, kReplyLimitMs);
    return Q5X_OK;
}

Q5xErrorCode AnalyserLink::CheckIdentity()
{
    if (!CommandAcked("ID"))
        return Q5X_NO_ANSWER;
    ReadReplyLine();
    return ClassifyIdentity(ReplyText());
}

Q5xErrorCode AnalyserLink::QueryRevision(std::int32_t& revision)
{
    return CommandAcked("GS") && ReadReplyNumber(revision) ? Q5X_OK : Q5X_COMMUNICATION_ERROR;
}

Q5xErrorCode AnalyserLink::CheckRevision()
{
    if (!CommandAcked("GS") || !ReadReplyNumber(dataRevision_))
        return Q5X_COMMUNICATION_ERROR;
    if (dataRevision_ != 1 && dataRevision_ != 2)
        return Q5X_REVISION_NOT_SUPPORTED;
    std::int32_t count = 0;
    if (!ReadReplyNumber(count))
        return Q5X_COMMUNICATION_ERROR;
    // The announced lines are read and dropped; one that does not come fails the check.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!ReadReplyLine())
            return Q5X_COMMUNICATION_ERROR;
    }
    return Q5X_OK;
}

Q5xErrorCode AnalyserLink::CheckMode()
{
    std::int32_t revision = 0;
    // A failed revision query is no error here: revision 0 leaves the stricter rule, a mode
    // starting with "LOGGER".
    if (QueryRevision(revision) != Q5X_OK)
        revision = 0;
    if (!CommandAcked("IM") || !ReadReplyLine())
        return Q5X_COMMUNICATION_ERROR;
    return ModeAllowsLogStore(ReplyText(), revision) ? Q5X_OK : Q5X_WRONG_MODE;
}

Q5xErrorCode AnalyserLink::CheckHold()
{
    // Bit 8 of the status word: the analyser is on hold.
    constexpr std::int32_t kHoldBit = 0x100;
    std::int32_t status = 0;
    if (!CommandAcked("IS") || !ReadReplyNumber(status))
        return Q5X_COMMUNICATION_ERROR;
    return (status & kHoldBit) != 0 ? Q5X_OK : Q5X_NOT_ON_HOLD;
}

Q5xErrorCode AnalyserLink::QueryMode(std::int32_t& index)
{
    // Cleared first, so a failed query leaves 0, the same index as "NONE".
    index = 0;
    if (!CommandAcked("IM") || !ReadReplyLine())
        return Q5X_COMMUNICATION_ERROR;
    index = ModeIndex(ReplyText());
    return Q5X_OK;
}

Q5xErrorCode AnalyserLink::HoldInstrument()
{
    if (Q5xErrorCode mode = CheckMode(); mode != Q5X_OK)
        return mode;
    return CommandAcked("HO") ? Q5X_OK : Q5X_COMMUNICATION_ERROR;
}

} // namespace q5x
