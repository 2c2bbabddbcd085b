// SPDX-License-Identifier: GPL-3.0-or-later
// The seven exported routines, and fsproblem saying why the last one failed, over
// one process-wide link. A mutex keeps calls from
// several threads of the caller from interleaving on the one connection.

#include "vanelink.h"

#include "LinkClient.h"

#include <algorithm>
#include <cstring>
#include <mutex>

// Turns plain C calls into requests on one shared LinkClient and maps its answers to the int16_t
// codes callers expect. Calls that reach the client do so under linkMutex, and transfers have
// their arguments checked before the lock is taken. The 32-bit word routines convert byte order
// and go through the byte-block routines, which do the locking.
#define VANELINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int16_t Working = 2;
// Success is 0 for opening and closing but 1 for transfers, so these codes are not
// interchangeable.
constexpr int16_t Opened = 0;
constexpr int16_t NotOpened = 1;
constexpr int16_t Closed = 0;
constexpr int16_t Transferred = 1;
constexpr int16_t NotTransferred = 0;

std::mutex linkMutex;

LinkClient &link()
{
    // Built on the first call and kept for the life of the process.
    static LinkClient client;
    return client;
}

// Arguments the module would refuse anyway are turned back without a round trip.
bool plausible(int32_t count, int32_t offset, const void *buffer)
{
    // The sign test must precede the cast: a count of -1 would become 4294967295.
    return buffer && offset >= 0 && count > 0 && uint32_t(count) <= simlink::MaxTransfer;
}

int16_t transferred(bool done)
{
    return done ? Transferred : NotTransferred;
}

void putLittleEndian(int32_t value, unsigned char *bytes)
{
    // Shifting unsigned bits makes the layout independent of the host: 0x01020304 is stored as 04
    // 03 02 01.
    const auto bits = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int32_t fromLittleEndian(const unsigned char *bytes)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(bytes[i]) << (8 * i);
    return int32_t(bits);
}

} // namespace

VANELINK_EXPORT int16_t fsworking(void)
{
    const std::lock_guard lock(linkMutex);
    return link().hello() ? Working : 0;
}

VANELINK_EXPORT int16_t startit(void)
{
    const std::lock_guard lock(linkMutex);
    return link().hello() ? Opened : NotOpened;
}

VANELINK_EXPORT int16_t stopit(void)
{
    const std::lock_guard lock(linkMutex);
    link().stop();
    return Closed;
}

VANELINK_EXPORT int16_t readxbytes(int32_t count, int32_t offset, void *destination)
{
    if (!plausible(count, offset, destination))
        return NotTransferred;
    const std::lock_guard lock(linkMutex);
    return transferred(link().read(uint32_t(offset), destination, uint32_t(count)));
}

VANELINK_EXPORT int16_t writexbytes(int32_t count, int32_t offset, const void *source)
{
    if (!plausible(count, offset, source))
        return NotTransferred;
    const std::lock_guard lock(linkMutex);
    return transferred(link().write(uint32_t(offset), source, uint32_t(count)));
}

VANELINK_EXPORT int16_t readDWORD(int32_t offset, int32_t *value)
{
    unsigned char bytes[4];
    // No lock is taken here, because readxbytes locks linkMutex and a std::mutex must not be
    // locked twice by one thread. On failure *value keeps its old content.
    if (!value || readxbytes(4, offset, bytes) != Transferred)
        return NotTransferred;
    *value = fromLittleEndian(bytes);
    return Transferred;
}

VANELINK_EXPORT int16_t writeDWORD(int32_t offset, const int32_t *value)
{
    if (!value)
        return NotTransferred;
    unsigned char bytes[4];
    putLittleEndian(*value, bytes);
    return writexbytes(4, offset, bytes);
}

VANELINK_EXPORT int32_t fsproblem(char *text, int32_t size)
{
    // Held until the copy is done, so another thread's call cannot change the message meanwhile.
    const std::lock_guard lock(linkMutex);
    const std::string &problem = link().problem();
    if (text && size > 0) {
        // With size 5 and a 12-byte message, 4 bytes are copied, the NUL goes to text[4] and 12 is
        // returned.
        const std::size_t kept = std::min(problem.size(), std::size_t(size - 1));
        std::memcpy(text, problem.data(), kept);
        text[kept] = '\0';
    }
    return int32_t(problem.size());
}
