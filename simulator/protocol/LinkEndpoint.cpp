// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkEndpoint.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace simlink {
namespace {

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string privateDirectory()
{
    // A runtime directory named in the environment but missing (a session set up
    // by hand) is passed over rather than leaving the link without a home.
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    struct stat info = {};
    if (!runtime.empty() && runtime.front() == '/' && stat(runtime.c_str(), &info) == 0 &&
        S_ISDIR(info.st_mode))
        return runtime + "/navoria";
    return "/tmp/navoria-" + std::to_string(geteuid());
}

// Another user who can reach the directory could replace the socket with one of
// their own, so only a directory that is ours alone is used.
std::string checkPrivate(const std::string &directory, bool create)
{
    if (create && mkdir(directory.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return "cannot create " + directory + ": " + std::strerror(errno);
    struct stat info = {};
    if (lstat(directory.c_str(), &info) != 0)
        return "cannot find " + directory + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return directory + " is not a directory";
    if (info.st_uid != geteuid())
        return directory + " belongs to another user";
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return directory + " is open to other users";
    return {};
}

} // namespace

bool isValidEndpointName(const std::string &name)
{
    if (name.empty() || name.size() > 64 || name.front() == '.')
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

Endpoint resolveEndpoint(bool createDirectory)
{
    std::string name = environment(EndpointVariable);
    if (name.empty())
        name = DefaultEndpointName;
    if (!isValidEndpointName(name))
        return {{}, std::string(EndpointVariable) + " is not a plain socket name: " + name};

    const std::string directory = privateDirectory();
    if (std::string problem = checkPrivate(directory, createDirectory); !problem.empty())
        return {{}, problem};

    std::string path = directory + "/" + name;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path))
        return {{}, "socket path too long: " + path};
    return {path, {}};
}

} // namespace simlink
