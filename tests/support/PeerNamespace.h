#pragma once

#include <string>

// A second host on a private LAN: a network namespace of its own, joined to the test's
// namespace by a veth pair. The test's end gets 192.0.2.1/24 (and 2001:db8:4b::1/64 when
// asked), the peer's end 192.0.2.2/24 (2001:db8:4b::2/64). Everything is removed again
// on destruction. Needs root, and the test should itself run in a namespace of its own.
namespace testing_support
{
class PeerNamespace
{
public:
    explicit PeerNamespace (bool withIpv6 = false);
    ~PeerNamespace();
    PeerNamespace (const PeerNamespace&) = delete;
    PeerNamespace& operator= (const PeerNamespace&) = delete;

    // Whether everything was set up; `error()` tells what failed otherwise.
    bool isReady() const noexcept { return ready; }
    const std::string& error() const noexcept { return failure; }

    const std::string& name() const noexcept { return namespaceName; }
    const std::string& localInterface() const noexcept { return localEnd; }
    const std::string& peerInterface() const noexcept { return peerEnd; }
    static constexpr const char* localAddress = "192.0.2.1";
    static constexpr const char* peerAddress = "192.0.2.2";
    static constexpr const char* localAddress6 = "2001:db8:4b::1";
    static constexpr const char* peerAddress6 = "2001:db8:4b::2";

    // A socket(domain, type, 0) created inside the peer's namespace; -1 on failure.
    int socketInside (int domain, int type) const;
    // Interface index of the peer's veth end, as seen inside its namespace.
    unsigned peerInterfaceIndex() const;

private:
    bool run (const std::string& what, const std::initializer_list<std::string>& argv);

    std::string namespaceName, localEnd, peerEnd, failure;
    bool created = false, ready = false;
};
} // namespace testing_support
