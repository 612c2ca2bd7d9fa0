#pragma once

#include "support/PeerNamespace.h"
#include "support/TestProcess.h"

#include <memory>
#include <string>
#include <vector>

// A real multicast DNS responder and a real browser for discovery tests, both avahi.
// Each daemon runs in a mount namespace of its own with a private /run (so its pid file
// and socket never meet another avahi) and its configuration bind-mounted over
// /etc/avahi from a temporary folder; nothing is written outside that folder, and the
// destructor stops the daemon and removes the folder.
namespace testing_support
{
// avahi-daemon inside the peer's namespace, publishing one "_halvorine._udp" instance
// on port 5000 from a static service file, with D-Bus off.
class AvahiResponder
{
public:
    AvahiResponder (const PeerNamespace& lan, const std::string& instanceName);
    ~AvahiResponder();
    AvahiResponder (const AvahiResponder&) = delete;
    AvahiResponder& operator= (const AvahiResponder&) = delete;

    bool isReady() const noexcept { return ready; }
    const std::string& error() const noexcept { return failure; }

    // Waits until avahi reports the service established (bounded).
    bool waitUntilPublished (int timeoutMs);
    // Removes the service file and makes avahi reload: it sends its goodbye.
    void withdrawService();
    std::string log() const;

private:
    std::string folder, failure;
    std::unique_ptr<BackgroundProcess> daemon;
    bool ready = false;
};

// avahi-daemon with a private D-Bus bus in the test's own namespace, on one interface,
// publishing nothing, so that avahi-browse can show what a real browser sees there.
class AvahiBrowser
{
public:
    explicit AvahiBrowser (const std::string& interfaceName);
    ~AvahiBrowser();
    AvahiBrowser (const AvahiBrowser&) = delete;
    AvahiBrowser& operator= (const AvahiBrowser&) = delete;

    bool isReady() const noexcept { return ready; }
    const std::string& error() const noexcept { return failure; }

    // One `avahi-browse -rpt _halvorine._udp`: its resolved lines ("=;...").
    std::vector<std::string> browseResolved();
    std::string log() const;

private:
    std::string folder, failure, busAddress;
    std::unique_ptr<BackgroundProcess> bus, daemon;
    bool ready = false;
};
} // namespace testing_support
