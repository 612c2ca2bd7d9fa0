#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{
// A TK4 unit on the LAN, as the host sees it: listens on UDP port 5000, answers the
// connect and version requests, keeps the control state the host sends and logs every
// datagram. Plain C++ over POSIX sockets, so that test programs built against any
// JUCE configuration can link it.
class SimulatedNetworkUnit
{
public:
    static constexpr std::size_t stateSize = 61;
    using State = std::array<std::uint8_t, stateSize>;
    using Bytes = std::vector<std::uint8_t>;

    enum class ConnectReply
    {
        fullState,  // {39, 1} and the 61 state bytes
        shortReply, // just {39, 1}
        wrongFirst, // a stale control message {20, 7}, then the full reply
        silence,    // no answer
        late        // the full reply after lateReplyMs
    };

    struct Options
    {
        std::string address = "127.0.0.1"; // "0.0.0.0" listens on every interface
        std::uint16_t port = 5000;          // 0 lets the system pick one (getPort())
        ConnectReply connectReply = ConnectReply::fullState;
        int lateReplyMs = 1500;
        std::array<std::uint8_t, 3> firmwareVersion { 1, 0, 5 };
        State initialState {};
        // When set, the unit lives on that network namespace (/var/run/netns/NAME): its
        // socket is created there, and stays there whichever thread uses it. Needs root.
        std::string networkNamespace;
        // When above 0, the socket may hold this many bytes of waiting datagrams (root
        // goes beyond net.core.rmem_max), for tests about what the host sends rather than
        // about a unit that falls behind: the default holds a few hundred small ones.
        int receiveBufferBytes = 0;
    };

    enum class ReportTiming
    {
        now,
        // Only once the next datagram that sets the host's controls (a control or the whole
        // state) has arrived and been applied: the report and that datagram crossed on
        // the wire.
        afterNextHostChange
    };

    // A knob turned or the mode switched on the unit's panel.
    struct PanelTurn
    {
        std::uint8_t control = 0; // whose setting changed: in Stereo a second-channel knob changes the first channel's
        std::uint8_t value = 0;
        bool reportLeft = false; // false while the report is held
        std::chrono::steady_clock::time_point reportLeftAt;
    };

    struct Datagram
    {
        Bytes bytes;
        std::chrono::steady_clock::time_point time;
        std::string senderAddress;
        std::uint16_t senderPort = 0;
        // When it reached the unit's socket; time is when the unit took it, which a busy
        // machine can make later.
        std::chrono::steady_clock::time_point arrivedAt;
    };

    SimulatedNetworkUnit();
    explicit SimulatedNetworkUnit (Options unitOptions);
    ~SimulatedNetworkUnit();

    // False when the address could not be bound (the port is taken, say).
    bool isListening() const noexcept { return fd >= 0; }
    std::uint16_t getPort() const noexcept { return boundPort; }

    State getState() const;
    void setConnectReply (ConnectReply mode);

    std::vector<Datagram> getDatagrams() const;
    std::size_t countDatagrams() const;
    void clearDatagrams();
    // Waits, at most timeoutMs, until a logged datagram (also one from before the call)
    // satisfies the predicate.
    bool waitForDatagram (const std::function<bool (const Datagram&)>& predicate, int timeoutMs) const;
    bool waitForDatagram (const Bytes& bytes, int timeoutMs) const;

    // The host is the sender of the last connect request.
    bool hasHost() const;
    bool sendToHost (const Bytes& bytes);
    bool sendControl (std::uint8_t index, std::uint8_t value) { return sendToHost ({ index, value }); }
    // A knob turned or the mode switched on the unit's own panel (index 0..34): the state
    // changes at once and the unit reports the control. In Stereo both channels run the
    // left settings, so a knob of the second channel moves the first channel's setting.
    // Reports leave in order: one made behind a held report waits with it.
    bool turnControl (std::uint8_t index, std::uint8_t value, ReportTiming timing = ReportTiming::now);
    // The held reports leave now.
    void releaseHeldReports();
    // Every panel turn so far, oldest first.
    std::vector<PanelTurn> getTurns() const;
    bool dropLink() { return sendToHost ({ 39, 2 }); }
    // Sends from a socket of its own bound to sourceAddress:sourcePort (0: any port), so
    // that the datagram does not come from the unit. That socket lives in the calling
    // thread's network namespace.
    bool sendToHostFrom (const std::string& sourceAddress, std::uint16_t sourcePort, const Bytes& bytes);

private:
    struct Scheduled
    {
        std::chrono::steady_clock::time_point due;
        sockaddr_in target;
        Bytes bytes;
    };

    bool openSocket();
    bool openSocketInNamespace();
    void run();
    void handle (const Bytes& bytes, const sockaddr_in& sender, std::chrono::steady_clock::time_point arrivedAt);
    static std::chrono::steady_clock::time_point arrivalTime (const msghdr& message);
    void answerConnect (const sockaddr_in& sender);
    void sendDue();
    std::vector<Bytes> takeHeldReports(); // the caller holds the mutex
    bool sendTo (const sockaddr_in& target, const Bytes& bytes) const;
    bool currentHost (sockaddr_in& target) const;

    Options options;
    int fd = -1;
    std::uint16_t boundPort = 0;

    mutable std::mutex mutex; // everything below but the thread
    mutable std::condition_variable logChanged;
    State state {};
    ConnectReply connectReply;
    std::vector<Datagram> log;
    bool haveHost = false;
    sockaddr_in host {};
    std::vector<Scheduled> scheduled;
    std::vector<Bytes> heldReports; // until the host's next change
    std::vector<PanelTurn> turns;

    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace testing_support
