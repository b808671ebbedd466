#include "link/usb/PortCheck.h"

#include <cstdio>
#include <exception>

namespace pager {

namespace {

std::string hex4(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return text;
}

std::string identityText(const PortIdentity& identity)
{
    std::string text = identity.description.empty() ? "no description" : identity.description;
    if (!identity.manufacturer.empty())
        text += ", " + identity.manufacturer;
    if (identity.vendorId && identity.productId)
        text += ", USB " + hex4(*identity.vendorId) + ":" + hex4(*identity.productId);
    return text;
}

std::string holdersText(const PortFinding& finding)
{
    if (finding.holders.empty())
        return finding.everyProcessSeen ? "Busy: another program holds it."
                                        : "Busy: another program holds it (which one could not be seen: it "
                                          "belongs to another user).";
    return "Busy: held by " + holderList(finding.holders)
           + (finding.everyProcessSeen ? "." : " and perhaps processes of other users.");
}

std::string stateText(const PortFinding& finding)
{
    switch (finding.state) {
    case PortState::BoardAnswers:
        return "The programming board answers here.";
    case PortState::NoBoard:
        return "Opens, but no programming board answers.";
    case PortState::NoPermission:
        return noPermissionAdvice({finding.path}, finding.openError);
    case PortState::Busy:
        return holdersText(finding);
    case PortState::Vanished:
        return "Vanished: listed, but the device is gone (unplugged?).";
    case PortState::CannotOpen:
        return "Cannot be opened" + (finding.openError.reason.empty() ? std::string(".")
                                                                       : ": " + finding.openError.reason + ".");
    }
    return {};
}

std::string joined(const std::vector<std::string>& ports)
{
    std::string text;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (i > 0)
            text += i + 1 == ports.size() ? " and " : ", ";
        text += ports[i];
    }
    return text;
}

} // namespace

std::string holderList(const std::vector<PortHolder>& holders)
{
    std::string text;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const PortHolder& holder = holders[i];
        if (i > 0)
            text += ", ";
        text += "process " + std::to_string(holder.pid);
        if (!holder.command.empty())
            text += " (" + holder.command + ")";
    }
    return text;
}

PortProbe probeBoardPort(BoardExchanges& exchanges, const std::string& port)
{
    PortProbe probe;
    try {
        exchanges.closeIfOpen();
        probe.opened = exchanges.openBoardPort(port);
        if (!probe.opened) {
            probe.openError = exchanges.lastOpenError();
            return probe;
        }
        exchanges.discard();
        probe.answered = exchanges.boardQueryExchange().ok();
    } catch (const std::exception&) {
        probe.answered = false;
    }
    try {
        exchanges.closeIfOpen();
    } catch (const std::exception&) {
    }
    return probe;
}

PortCheckReport checkPorts(const std::vector<std::string>& paths, BoardExchanges& exchanges,
                           PortInspector& inspector)
{
    PortCheckReport report;
    for (const std::string& path : paths) {
        PortFinding finding;
        finding.path = path;
        finding.identity = inspector.identify(path);
        if (!inspector.exists(path)) {
            finding.state = PortState::Vanished;
            report.ports.push_back(std::move(finding));
            continue;
        }
        const PortProbe probe = probeBoardPort(exchanges, path);
        finding.openError = probe.openError;
        if (probe.opened) {
            finding.state = probe.answered ? PortState::BoardAnswers : PortState::NoBoard;
        } else {
            switch (probe.openError.kind) {
            case PortOpenError::Kind::NoPermission:
                finding.state = PortState::NoPermission;
                break;
            case PortOpenError::Kind::Busy:
                finding.state = PortState::Busy;
                finding.holders = inspector.holders(path, finding.everyProcessSeen);
                break;
            case PortOpenError::Kind::NotFound:
                finding.state = PortState::Vanished;
                break;
            case PortOpenError::Kind::None:
            case PortOpenError::Kind::Other:
                finding.state = PortState::CannotOpen;
                break;
            }
        }
        report.ports.push_back(std::move(finding));
    }
    return report;
}

std::string formatPortCheck(const PortCheckReport& report)
{
    std::string text = report.portsVariable
                           ? "Serial ports searched for the programming board (PAGER_PROGRAMMER_PORTS="
                                 + *report.portsVariable + "):\n"
                           : "Serial ports searched for the programming board:\n";
    if (report.ports.empty())
        text += "  none: the system lists no serial port (is the board plugged in?)\n";
    const PortFinding* board = nullptr;
    for (const PortFinding& finding : report.ports) {
        text += "\n" + finding.path + " - " + identityText(finding.identity) + "\n";
        text += "  " + stateText(finding) + "\n";
        if (!board && finding.state == PortState::BoardAnswers)
            board = &finding;
    }
    text += board ? "\nThe programming board is on " + board->path + ".\n"
                  : "\nNo programming board answers on any port.\n";
    return text;
}

bool groupGrantsOnlyDevices(const std::string& group)
{
    // Groups that are root in all but name, read the logs or other users'
    // secrets, or write to raw disks, memory or every terminal.
    static const char* const kPrivileged[] = {"root",  "sudo",  "admin",  "wheel", "adm",    "disk",
                                              "shadow", "kmem", "tty",    "docker", "lxd",   "libvirt",
                                              "staff",  "systemd-journal"};
    if (group.empty())
        return false;
    // A group known only by its number: nobody can say what else it grants.
    if (group.find_first_not_of("0123456789") == std::string::npos)
        return false;
    for (const char* privileged : kPrivileged)
        if (group == privileged)
            return false;
    return true;
}

namespace {

const char* const kUdevRule =
    "Ask the administrator to install the udev rule that comes with the program, which gives the board to the "
    "group dialout with read and write: put 60-pager-programmer.rules (in /usr/share/pager-programmer/udev, or "
    "packaging/ in the sources) with the board's USB ids into /etc/udev/rules.d/, run \"sudo udevadm control "
    "--reload\" and \"sudo udevadm trigger\", and join dialout if you are not in it.";

} // namespace

std::string noPermissionAdvice(const std::vector<std::string>& ports, const PortOpenError& refusal)
{
    const std::string what = "No permission to open " + joined(ports);
    const std::string& group = refusal.group;
    if (group.empty())
        return what + ". " + kUdevRule;
    if (refusal.membership == GroupMembership::Member)
        return what + ", although you are in its group " + group
               + ": the device does not let its group read and write it. " + kUdevRule;
    if (!groupGrantsOnlyDevices(group))
        return what + ": the group it belongs to gives far more than this device, so it is not one to join. "
               + kUdevRule;
    if (!refusal.groupMayReadWrite)
        return what + ": its group " + group
               + " may not read and write it either, so joining the group would not help. " + kUdevRule;
    if (refusal.membership == GroupMembership::NeedsNewLogin)
        return what + ": you were added to its group " + group
               + " after this login began; log out and in again (a new group counts only from a new login).";
    return what + ": it belongs to the group " + group + ". Join it with \"sudo usermod -aG " + group
           + " $USER\", then log out and in again (a new group counts only from a new login).";
}

std::string noPermissionPointer(const std::vector<std::string>& ports, const std::string& portCheckPlace)
{
    return "No permission to open " + joined(ports) + ": " + portCheckPlace + " says how to get it.";
}

} // namespace pager
