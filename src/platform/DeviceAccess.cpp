#include "platform/DeviceAccess.h"

#include "platform/DeviceLock.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pager {

namespace {

std::optional<gid_t> groupOfFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_gid;
}

bool processHasGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The user's entry in the group database: listed as a member, or it is their own group.
bool userListedInGroup(gid_t group)
{
    const passwd* user = ::getpwuid(::getuid());
    if (!user)
        return false;
    if (user->pw_gid == group)
        return true;
    const std::string name = user->pw_name;
    const ::group* entry = ::getgrgid(group);
    if (!entry || !entry->gr_mem)
        return false;
    for (char** member = entry->gr_mem; *member; ++member)
        if (name == *member)
            return true;
    return false;
}

std::optional<int> pidOf(const std::string& name)
{
    int pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

std::string commandOf(const std::filesystem::path& processFolder)
{
    std::ifstream comm(processFolder / "comm");
    std::string command;
    std::getline(comm, command);
    return command;
}

} // namespace

std::optional<std::string> deviceGroupName(const std::string& path)
{
    const auto gid = groupOfFile(path);
    if (!gid)
        return std::nullopt;
    if (const ::group* entry = ::getgrgid(*gid))
        return std::string(entry->gr_name);
    return std::to_string(*gid);
}

GroupMembership deviceGroupMembership(const std::string& path)
{
    const auto gid = groupOfFile(path);
    if (!gid)
        return GroupMembership::Unknown;
    if (processHasGroup(*gid))
        return GroupMembership::Member;
    return userListedInGroup(*gid) ? GroupMembership::NeedsNewLogin : GroupMembership::NotMember;
}

bool groupMayReadAndWrite(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

bool mayReadAndWrite(const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0; }

std::vector<PortHolder> processesHolding(const std::string& path, bool& everyProcessSeen,
                                         const std::filesystem::path& proc)
{
    everyProcessSeen = true;
    std::vector<PortHolder> holders;
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(path, error);
    if (error)
        return holders;

    std::filesystem::directory_iterator processes(proc, error);
    if (error) {
        everyProcessSeen = false;
        return holders;
    }
    for (const auto& process : processes) {
        const auto pid = pidOf(process.path().filename().string());
        if (!pid)
            continue;
        std::error_code fdError;
        std::filesystem::directory_iterator files(process.path() / "fd", fdError);
        if (fdError) {
            // Another user's process, or one that has just ended.
            if (fdError != std::errc::no_such_file_or_directory)
                everyProcessSeen = false;
            continue;
        }
        for (const auto& file : files) {
            std::error_code linkError;
            const std::filesystem::path target = std::filesystem::read_symlink(file.path(), linkError);
            if (!linkError && target == device) {
                holders.push_back({*pid, commandOf(process.path())});
                break;
            }
        }
    }
    return holders;
}

PortOpenError refusedOpen(const std::string& path, std::string reason)
{
    PortOpenError refused;
    refused.reason = std::move(reason);
    if (::access(path.c_str(), F_OK) != 0) {
        refused.kind = PortOpenError::Kind::NotFound;
        return refused;
    }
    if (mayReadAndWrite(path))
        return heldOpen(path, std::move(refused.reason));
    refused.kind = PortOpenError::Kind::NoPermission;
    refused.group = deviceGroupName(path).value_or("");
    refused.membership = deviceGroupMembership(path);
    refused.groupMayReadWrite = groupMayReadAndWrite(path);
    return refused;
}

std::vector<PortHolder> portHolders(const std::string& path, const std::filesystem::path& proc)
{
    bool everyProcessSeen = true;
    std::vector<PortHolder> holders = processesHolding(path, everyProcessSeen, proc);
    if (!holders.empty())
        return holders;
    // Another user's process cannot be seen in its open files; a program of
    // this project leaves its id in the device's lock file.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return holders;
    const std::string lockFile = deviceLockFileName(deviceLockFolder(), resolved);
    std::free(resolved);
    if (const int pid = lockFileHolder(lockFile); pid > 0 && pid != ::getpid())
        holders.push_back({pid, commandOf(proc / std::to_string(pid))});
    return holders;
}

PortOpenError heldOpen(const std::string& path, std::string reason)
{
    PortOpenError held;
    held.kind = PortOpenError::Kind::Busy;
    held.reason = std::move(reason);
    held.holders = portHolders(path);
    return held;
}

} // namespace pager
