/*
 * Turns transfer results into the texts the user sees. outcomeOf maps a driver status and the step
 * to an outcome, and transferMessage picks the message kind and text for that outcome. The
 * remaining helpers build the details parts for a link failure, a found model name, a held port
 * and a board search. During a write, a timeout and a bad reply both become WriteFailed. A lost
 * link and a busy port keep their own outcomes but show the read or write error text according to
 * the step.
 */
#include "operations/TransferMessages.h"

namespace pager {

namespace {
constexpr char kReadSuccess[] = "Read success!";
constexpr char kVerifySuccess[] = "Verify Success!";
constexpr char kReadTimeOut[] = "Read Time Out!";
constexpr char kReadError[] = "Read error!";
constexpr char kWriteError[] = "Write error!";
constexpr char kVerifyError[] = "Verify Error!";
constexpr char kWrongModel[] = "This pager is not TQM07 !";
} // namespace

TransferOutcome outcomeOf(LinkStatus status, TransferStep step)
{
    const bool writing = step == TransferStep::Write;
    switch (status) {
    case LinkStatus::Ok: return TransferOutcome::Ok;
    // Only Write turns a timeout into WriteFailed; Read, Verify and Compare keep TimeOut, shown as
    // the read time-out text.
    case LinkStatus::TimeOut: return writing ? TransferOutcome::WriteFailed : TransferOutcome::TimeOut;
    case LinkStatus::BadReply: return writing ? TransferOutcome::WriteFailed : TransferOutcome::ReadFailed;
    case LinkStatus::LinkLost: return TransferOutcome::BoardLost;
    case LinkStatus::Busy: return TransferOutcome::PortBusy;
    }
    // Reached only for a status value outside the listed enumerators.
    return TransferOutcome::BoardLost;
}

TransferMessage transferMessage(TransferOutcome outcome, TransferStep step)
{
    using Kind = TransferMessage::Kind;
    const bool writing = step == TransferStep::Write;
    switch (outcome) {
    case TransferOutcome::Ok:
        switch (step) {
        case TransferStep::Read: return {Kind::Note, kReadSuccess};
        case TransferStep::Verify: return {Kind::Note, kVerifySuccess};
        case TransferStep::Write:
        // A successful write shows nothing because its verify reports; Compare's result is the
        // comparison it shows.
        case TransferStep::Compare: return {};
        }
        return {};
    case TransferOutcome::WrongModel: return {Kind::Warning, kWrongModel};
    case TransferOutcome::TimeOut: return {Kind::Failure, kReadTimeOut};
    case TransferOutcome::ReadFailed: return {Kind::Failure, kReadError};
    case TransferOutcome::WriteFailed: return {Kind::Failure, kWriteError};
    case TransferOutcome::BoardLost: return {Kind::Failure, writing ? kWriteError : kReadError};
    case TransferOutcome::PortBusy: return {Kind::Busy, writing ? kWriteError : kReadError};
    case TransferOutcome::VerifyMismatch: return {Kind::Mismatch, kVerifyError};
    case TransferOutcome::NotWritten: return {}; // its question was the message
    }
    return {};
}

std::string failureCause(const LinkResult& link, const std::string& doing, int first, int last)
{
    // A negative failedAt means no block was named, so the whole range is given: failedAt 128
    // gives "block from address 128", while -1 with 0 and 255 gives "addresses 0 to 255".
    std::string where = link.failedAt >= 0 ? "block from address " + std::to_string(link.failedAt)
                                           : "addresses " + std::to_string(first) + " to " + std::to_string(last);
    std::string why;
    switch (link.status) {
    // Ok returns an empty string, so no details text is built for a success.
    case LinkStatus::Ok: return {};
    case LinkStatus::TimeOut: why = "the board did not answer in time"; break;
    case LinkStatus::BadReply: why = "the board's answer was not the one expected"; break;
    case LinkStatus::LinkLost: why = "the port was lost"; break;
    case LinkStatus::Busy: why = "the port is in use by another program"; break;
    }
    // The driver's own reason, when given, is appended in parentheses after the program's words.
    if (!link.reason.empty())
        why += " (" + link.reason + ")";
    return "While " + doing + " (" + where + "): " + why + ".";
}

std::string modelFoundCause(const EepromImage::Bytes& pager)
{
    std::string name;
    // Reads ten bytes, 96 to 105; printable ASCII is kept as it is and any other byte is written
    // as \xHH, so 0x07 becomes "\x07".
    for (std::size_t address = 96; address <= 105; ++address) {
        const Byte byte = pager[address];
        if (byte >= 0x20 && byte <= 0x7E) {
            name += static_cast<char>(byte);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            name += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0x0F];
        }
    }
    return "The pager reports the model \"" + name + "\".";
}

std::string portInUseText(const std::string& port, const std::string& holder)
{
    // An empty port or holder falls back to general words: ("", "") gives "The port is in use by
    // another program.".
    const std::string name = port.empty() ? "The port" : "The port " + port;
    return name + " is in use by " + (holder.empty() ? "another program" : holder) + ".";
}

std::string otherModelQuestion(const std::string& name)
{
    return std::string(kWrongModel) + "\n" + name + "\nWrite anyway?";
}

std::string notRespondingMessage(LinkKind kind)
{
    return kind == LinkKind::Usb ? "The Programmed Board is not responding!" : "The Board is not responding!";
}

} // namespace pager
