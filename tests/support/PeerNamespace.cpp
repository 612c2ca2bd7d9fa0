/*
 * Sets up a second host for network tests by running ip and sysctl: a fresh network namespace, a
 * veth pair with one end moved into it, fixed addresses on both ends and optional IPv6. The
 * constructor stops at the first failing step, keeping its message. The destructor deletes what
 * was made, and the two query methods briefly move the calling thread into the namespace.
 */
#include "support/PeerNamespace.h"

#include "support/TestProcess.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace testing_support
{
namespace
{
// Runs `body` with the calling thread inside the namespace, then moves it back.
template <typename Body>
auto insideNamespace (const std::string& name, Body&& body) -> decltype (body())
{
    // A handle on the thread's current namespace, so the thread can be moved back after the body
    // runs.
    const int home = ::open ("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = ::open (("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    // If either open or setns fails, the body never runs and the value-initialized result, zero
    // for both callers here, is returned.
    decltype (body()) result {};
    if (home >= 0 && target >= 0 && ::setns (target, CLONE_NEWNET) == 0)
    {
        result = body();
        ::setns (home, CLONE_NEWNET);
    }
    if (target >= 0)
        ::close (target);
    if (home >= 0)
        ::close (home);
    return result;
}

bool operstateUp (const std::string& iface)
{
    // A prefix match, so "down" or "unknown" count as not up.
    return readTextFile ("/sys/class/net/" + iface + "/operstate").rfind ("up", 0) == 0;
}
} // namespace

PeerNamespace::PeerNamespace (bool withIpv6)
{
    char suffix[16];
    // Five hex digits of the pid and three random ones keep parallel test processes apart; pid
    // 0x1234 and random 0xabc give "01234abc", so "tk4l01234abc" has 12 characters.
    std::snprintf (suffix, sizeof (suffix), "%05x%03x", static_cast<unsigned> (::getpid()) & 0xfffffu,
                   std::random_device {}() & 0xfffu);
    namespaceName = std::string ("tk4peer-") + suffix;
    localEnd = std::string ("tk4l") + suffix; // interface names stop at 15 characters
    peerEnd = std::string ("tk4p") + suffix;

    if (! run ("create the namespace", { "ip", "netns", "add", namespaceName }))
        return;
    created = true;

    if (! run ("peer loopback", { "ip", "-n", namespaceName, "link", "set", "lo", "up" })
        || ! run ("veth pair", { "ip", "link", "add", localEnd, "type", "veth", "peer", "name", peerEnd, "netns", namespaceName })
        || ! run ("local address", { "ip", "addr", "add", std::string (localAddress) + "/24", "dev", localEnd })
        || ! run ("peer address", { "ip", "-n", namespaceName, "addr", "add", std::string (peerAddress) + "/24", "dev", peerEnd }))
        return;

    // Without duplicate address detection the link-local addresses are usable at once; a
    // tentative one loses the first IPv6 question on a busy machine.
    if (withIpv6
        && (! run ("local end without DAD", { "sysctl", "-qw", "net.ipv6.conf." + localEnd + ".accept_dad=0" })
            || ! run ("peer end without DAD", { "ip", "netns", "exec", namespaceName, "sysctl", "-qw", "net.ipv6.conf." + peerEnd + ".accept_dad=0" })))
        return;

    if (withIpv6
        && (! run ("local IPv6 address", { "ip", "addr", "add", std::string (localAddress6) + "/64", "dev", localEnd, "nodad" })
            || ! run ("peer IPv6 address", { "ip", "-n", namespaceName, "addr", "add", std::string (peerAddress6) + "/64", "dev", peerEnd, "nodad" })))
        return;

    if (! run ("local end up", { "ip", "link", "set", localEnd, "up" })
        || ! run ("peer end up", { "ip", "-n", namespaceName, "link", "set", peerEnd, "up" }))
        return;

    // Discovery only uses interfaces that are operationally up.
    for (int i = 0; i < 500 && ! operstateUp (localEnd); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    // After up to 500 checks 10 ms apart, about five seconds, an end still not up fails the setup.
    if (! operstateUp (localEnd))
    {
        failure = "the veth pair did not come up";
        return;
    }
    ready = true;
}

PeerNamespace::~PeerNamespace()
{
    // Deleting the namespace takes the peer's veth end, and with it the local end.
    if (created)
        runCommand ({ "ip", "netns", "delete", namespaceName });
    // Also run when the namespace delete has already taken the local end; its result is ignored.
    runCommand ({ "ip", "link", "delete", localEnd });
}

bool PeerNamespace::run (const std::string& what, const std::initializer_list<std::string>& argv)
{
    std::string output;
    if (runCommand (std::vector<std::string> (argv), &output) == 0)
        return true;
    failure = what + " failed: " + output;
    return false;
}

int PeerNamespace::socketInside (int domain, int type) const
{
    // Adding one maps a socket failure (-1) to 0, the same as a namespace never entered, so both
    // come out as -1 below.
    const int fd = insideNamespace (namespaceName, [&] { return ::socket (domain, type, 0) + 1; });
    return fd - 1; // 0 from insideNamespace means it never ran
}

unsigned PeerNamespace::peerInterfaceIndex() const
{
    // 0 both when the interface is missing and when the namespace could not be entered.
    return insideNamespace (namespaceName, [&] { return ::if_nametoindex (peerEnd.c_str()); });
}
} // namespace testing_support
