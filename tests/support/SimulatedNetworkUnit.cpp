/*
 * Plays a networked unit on a UDP socket for link tests. A background thread polls in 10 ms slices
 * and passes each datagram to handle, which logs it and records a connect request's sender as the
 * host. It also updates the state bytes and answers connect and version requests. After each
 * slice, any scheduled replies now due are sent. Tests read the log and state, wait for datagrams
 * and make the unit speak, with shared data under one mutex. Panel turns can be held back until
 * the host next changes something.
 */
#include "support/SimulatedNetworkUnit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace testing_support
{
namespace
{
constexpr std::uint8_t linkMessage = 39;
constexpr std::uint8_t connectRequest = 1;
constexpr std::uint8_t versionRequest = 3;
constexpr std::size_t fullStateSize = 78;
constexpr std::size_t controlBlockSize = 35; // what the host writes of the full state
constexpr std::uint8_t modeIndex = 34;
constexpr std::uint8_t stereoMode = 1;
// One channel's block of controls: with stereo mode set, indices 17 to 33 are stored at the index
// minus 17.
constexpr std::uint8_t channelControls = 17;
constexpr int pollSliceMs = 10;              // how soon the thread notices a stop

bool makeAddress (const std::string& text, std::uint16_t port, sockaddr_in& out)
{
    std::memset (&out, 0, sizeof (out));
    out.sin_family = AF_INET;
    out.sin_port = htons (port);
    // Accepts only a dotted IPv4 literal, not a host name.
    return inet_pton (AF_INET, text.c_str(), &out.sin_addr) == 1;
}
} // namespace

SimulatedNetworkUnit::SimulatedNetworkUnit() : SimulatedNetworkUnit (Options {}) {}

SimulatedNetworkUnit::SimulatedNetworkUnit (Options unitOptions)
    : options (std::move (unitOptions)), state (options.initialState), connectReply (options.connectReply)
{
    // When opening fails no thread is started, so nothing is received or answered and the
    // destructor has nothing to join.
    const auto opened = options.networkNamespace.empty() ? openSocket() : openSocketInNamespace();
    if (opened)
        thread = std::thread ([this] { run(); });
}

bool SimulatedNetworkUnit::openSocket()
{
    sockaddr_in local {};
    if (! makeAddress (options.address, options.port, local))
        return false;

    fd = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    // Each datagram's arrival in the socket, which this thread may see later.
    const int on = 1;
    ::setsockopt (fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof (on));

    const int bufferBytes = options.receiveBufferBytes;
    // SO_RCVBUFFORCE can exceed the system limit but needs privilege; when it is refused,
    // SO_RCVBUF asks within the limit.
    if (bufferBytes > 0 && ::setsockopt (fd, SOL_SOCKET, SO_RCVBUFFORCE, &bufferBytes, sizeof (bufferBytes)) != 0)
        ::setsockopt (fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof (bufferBytes));

    socklen_t length = sizeof (local);
    // getsockname reads back the port the system chose when options.port is 0.
    if (::bind (fd, reinterpret_cast<const sockaddr*> (&local), sizeof (local)) != 0
        || ::getsockname (fd, reinterpret_cast<sockaddr*> (&local), &length) != 0)
    {
        ::close (fd);
        fd = -1;
        return false;
    }

    boundPort = ntohs (local.sin_port);
    return true;
}

bool SimulatedNetworkUnit::openSocketInNamespace()
{
    // setns moves only the calling thread, so a thread of its own enters the namespace,
    // creates the socket and ends; the caller's thread never leaves its namespace.
    bool opened = false;
    std::thread opener ([this, &opened] {
        const int target = ::open (("/var/run/netns/" + options.networkNamespace).c_str(), O_RDONLY | O_CLOEXEC);
        if (target < 0)
            return;
        if (::setns (target, CLONE_NEWNET) == 0)
            opened = openSocket();
        ::close (target);
    });
    // Joining before returning means opened holds the opener's result when it is read.
    opener.join();
    return opened;
}

SimulatedNetworkUnit::~SimulatedNetworkUnit()
{
    // The thread checks this flag once per 10 ms poll slice, so the join below waits about that
    // long.
    stopping.store (true);

    if (thread.joinable())
        thread.join();

    if (fd >= 0)
        ::close (fd);
}

void SimulatedNetworkUnit::run()
{
    std::uint8_t buffer[2048];

    while (! stopping.load())
    {
        pollfd entry { fd, POLLIN, 0 };

        // A time-out or error skips reading but still lets due scheduled replies go out below.
        if (::poll (&entry, 1, pollSliceMs) > 0 && (entry.revents & POLLIN) != 0)
        {
            // Drains every queued datagram without blocking, ending at the first recvmsg failure,
            // which with MSG_DONTWAIT includes an empty queue.
            for (;;)
            {
                sockaddr_in sender {};
                iovec data { buffer, sizeof (buffer) };
                alignas (cmsghdr) char control[CMSG_SPACE (sizeof (timespec))];
                msghdr message {};
                message.msg_name = &sender;
                message.msg_namelen = sizeof (sender);
                message.msg_iov = &data;
                message.msg_iovlen = 1;
                message.msg_control = control;
                message.msg_controllen = sizeof (control);
                const auto count = ::recvmsg (fd, &message, MSG_DONTWAIT);
                if (count < 0)
                    break;

                handle (Bytes (buffer, buffer + count), sender, arrivalTime (message));
            }
        }

        sendDue();
    }
}

std::chrono::steady_clock::time_point SimulatedNetworkUnit::arrivalTime (const msghdr& message)
{
    // Steady time is taken first, then the kernel's wall-clock stamp becomes an age that is
    // subtracted. For example, a stamp of 10.000 s with wall time now 10.003 s places the arrival
    // 3 ms before now.
    const auto now = std::chrono::steady_clock::now();
    for (auto* header = CMSG_FIRSTHDR (&message); header != nullptr; header = CMSG_NXTHDR (const_cast<msghdr*> (&message), header))
    {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec arrived {}, wallNow {};
        std::memcpy (&arrived, CMSG_DATA (header), sizeof (arrived));
        ::clock_gettime (CLOCK_REALTIME, &wallNow);
        const auto ago = std::chrono::seconds (wallNow.tv_sec - arrived.tv_sec) + std::chrono::nanoseconds (wallNow.tv_nsec - arrived.tv_nsec);
        // A negative age, as after the wall clock steps back, is clamped to zero so the arrival
        // never lies after now.
        return now - std::max (std::chrono::duration_cast<std::chrono::steady_clock::duration> (ago), std::chrono::steady_clock::duration::zero());
    }
    return now;
}

void SimulatedNetworkUnit::handle (const Bytes& bytes, const sockaddr_in& sender, std::chrono::steady_clock::time_point arrivedAt)
{
    char senderText[INET_ADDRSTRLEN] {};
    ::inet_ntop (AF_INET, &sender.sin_addr, senderText, sizeof (senderText));

    const bool isConnectRequest = bytes.size() == 2 && bytes[0] == linkMessage && bytes[1] == connectRequest;
    // A host change is a two-byte write to a control index below 35 or a whole 78-byte state, and
    // either releases held reports. {5, 100} counts; {39, 1} does not, since 39 is past the
    // control block.
    const bool isHostChange = (bytes.size() == 2 && bytes[0] < controlBlockSize) || bytes.size() == fullStateSize;
    std::vector<Bytes> released;
    {
        std::lock_guard<std::mutex> lock (mutex);
        log.push_back ({ bytes, std::chrono::steady_clock::now(), senderText, ntohs (sender.sin_port), arrivedAt });

        // Known as soon as the request shows in the log, so a test can send to it at once.
        if (isConnectRequest)
        {
            host = sender;
            haveHost = true;
        }
        else if (bytes.size() == 2 && bytes[0] != linkMessage && bytes[0] < stateSize)
        {
            state[bytes[0]] = bytes[1];
        }
        else if (bytes.size() == fullStateSize)
        {
            // Only the first 35 of the 78 bytes are copied; the rest is ignored.
            std::copy (bytes.begin(), bytes.begin() + controlBlockSize, state.begin());
        }
        if (isHostChange)
            released = takeHeldReports();
    }
    // Notified after unlocking, so woken waiters can take the mutex at once.
    logChanged.notify_all();

    for (const auto& report : released)
        sendTo (sender, report);

    if (isConnectRequest)
        answerConnect (sender);
    else if (bytes.size() == 2 && bytes[0] == linkMessage && bytes[1] == versionRequest)
        sendTo (sender, { linkMessage, versionRequest, options.firmwareVersion[0],
                          options.firmwareVersion[1], options.firmwareVersion[2] });
}

void SimulatedNetworkUnit::answerConnect (const sockaddr_in& sender)
{
    Bytes reply { linkMessage, connectRequest };
    // Mode and state are read together, so the reply matches the state at the time of the request.
    ConnectReply mode;
    {
        std::lock_guard<std::mutex> lock (mutex);
        mode = connectReply;
        reply.insert (reply.end(), state.begin(), state.end());
    }

    switch (mode)
    {
        case ConnectReply::fullState:
            sendTo (sender, reply);
            break;
        case ConnectReply::shortReply:
            sendTo (sender, { linkMessage, connectRequest });
            break;
        case ConnectReply::wrongFirst:
            // An unrelated two-byte datagram goes out ahead of the full reply.
            sendTo (sender, { 20, 7 });
            sendTo (sender, reply);
            break;
        case ConnectReply::silence:
            break;
        // Queued for the run loop, which checks once per poll slice, so the reply leaves up to
        // about 10 ms after lateReplyMs has passed.
        case ConnectReply::late:
        {
            std::lock_guard<std::mutex> lock (mutex);
            scheduled.push_back ({ std::chrono::steady_clock::now() + std::chrono::milliseconds (options.lateReplyMs),
                                   sender, reply });
            break;
        }
    }
}

void SimulatedNetworkUnit::sendDue()
{
    std::vector<Scheduled> due;
    {
        std::lock_guard<std::mutex> lock (mutex);
        const auto now = std::chrono::steady_clock::now();
        // stable_partition keeps due entries in their original order, so replies scheduled
        // together go out in scheduling order.
        const auto firstLater = std::stable_partition (scheduled.begin(), scheduled.end(),
                                                       [now] (const Scheduled& s) { return s.due <= now; });
        due.assign (scheduled.begin(), firstLater);
        scheduled.erase (scheduled.begin(), firstLater);
    }

    // Sending happens after unlocking, so test calls are not held up by the socket.
    for (const auto& s : due)
        sendTo (s.target, s.bytes);
}

bool SimulatedNetworkUnit::sendTo (const sockaddr_in& target, const Bytes& bytes) const
{
    const auto sent = ::sendto (fd, bytes.data(), bytes.size(), 0,
                                reinterpret_cast<const sockaddr*> (&target), sizeof (target));
    return sent == static_cast<ssize_t> (bytes.size());
}

bool SimulatedNetworkUnit::currentHost (sockaddr_in& target) const
{
    std::lock_guard<std::mutex> lock (mutex);
    target = host;
    return haveHost;
}

SimulatedNetworkUnit::State SimulatedNetworkUnit::getState() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return state;
}

void SimulatedNetworkUnit::setConnectReply (ConnectReply mode)
{
    std::lock_guard<std::mutex> lock (mutex);
    connectReply = mode;
}

std::vector<SimulatedNetworkUnit::Datagram> SimulatedNetworkUnit::getDatagrams() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return log;
}

std::size_t SimulatedNetworkUnit::countDatagrams() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return log.size();
}

void SimulatedNetworkUnit::clearDatagrams()
{
    std::lock_guard<std::mutex> lock (mutex);
    log.clear();
}

bool SimulatedNetworkUnit::waitForDatagram (const std::function<bool (const Datagram&)>& predicate, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock (mutex);
    // The whole log is checked on entry, so a match logged before the call counts at once;
    // otherwise each notify from handle rechecks until the time-out.
    return logChanged.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                [&] { return std::any_of (log.begin(), log.end(), predicate); });
}

bool SimulatedNetworkUnit::waitForDatagram (const Bytes& bytes, int timeoutMs) const
{
    return waitForDatagram ([&bytes] (const Datagram& d) { return d.bytes == bytes; }, timeoutMs);
}

bool SimulatedNetworkUnit::hasHost() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return haveHost;
}

bool SimulatedNetworkUnit::sendToHost (const Bytes& bytes)
{
    sockaddr_in target {};
    // Fails without sending until a connect request has named the host.
    return isListening() && currentHost (target) && sendTo (target, bytes);
}

bool SimulatedNetworkUnit::turnControl (std::uint8_t index, std::uint8_t value, ReportTiming timing)
{
    // Only the 35 control indices can be turned; any other index is refused with no change.
    if (index >= controlBlockSize)
        return false;
    {
        std::lock_guard<std::mutex> lock (mutex);
        // In stereo mode, turning index 20 stores and logs the value at index 3, but reports index
        // 20 to the host.
        const bool linked = state[modeIndex] == stereoMode && index >= channelControls && index < 2 * channelControls;
        const auto changed = static_cast<std::uint8_t> (linked ? index - channelControls : index);
        state[changed] = value;
        // Once any report is held, later turns are held too, so reports reach the host in turn
        // order.
        const bool held = timing == ReportTiming::afterNextHostChange || ! heldReports.empty();
        turns.push_back ({ changed, value, ! held, std::chrono::steady_clock::now() });
        if (held)
        {
            heldReports.push_back ({ index, value });
            return true;
        }
    }
    return sendControl (index, value);
}

// Called with the mutex held. It hands the held reports to the caller to send and marks every
// unreported turn as reported at the same moment.
std::vector<SimulatedNetworkUnit::Bytes> SimulatedNetworkUnit::takeHeldReports()
{
    std::vector<Bytes> released;
    released.swap (heldReports);
    const auto now = std::chrono::steady_clock::now();
    for (auto& turn : turns)
        if (! turn.reportLeft)
        {
            turn.reportLeft = true;
            turn.reportLeftAt = now;
        }
    return released;
}

void SimulatedNetworkUnit::releaseHeldReports()
{
    std::vector<Bytes> released;
    {
        std::lock_guard<std::mutex> lock (mutex);
        released = takeHeldReports();
    }
    // Sent after unlocking; with no known host, sendToHost drops them, since they have already
    // been taken.
    for (const auto& report : released)
        sendToHost (report);
}

std::vector<SimulatedNetworkUnit::PanelTurn> SimulatedNetworkUnit::getTurns() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return turns;
}

// Uses a separate socket bound to the given address and port, so the host sees a datagram from a
// source other than the unit.
bool SimulatedNetworkUnit::sendToHostFrom (const std::string& sourceAddress, std::uint16_t sourcePort, const Bytes& bytes)
{
    sockaddr_in target {}, source {};
    if (! currentHost (target) || ! makeAddress (sourceAddress, sourcePort, source))
        return false;

    const int other = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (other < 0)
        return false;

    const bool sent = ::bind (other, reinterpret_cast<const sockaddr*> (&source), sizeof (source)) == 0
                      && ::sendto (other, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*> (&target),
                                   sizeof (target)) == static_cast<ssize_t> (bytes.size());
    ::close (other);
    return sent;
}
} // namespace testing_support
