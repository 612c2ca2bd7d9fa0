/*
 * Starts real avahi daemons for discovery tests, each from configuration written into a temporary
 * folder. A responder runs avahi inside the peer's network namespace and publishes a static
 * service file, with D-Bus off. A browser first starts a private dbus-daemon whose socket lives in
 * its folder, then starts avahi pointed at that bus, so that avahi-browse can query it. Both
 * daemons run through the same shell line, which mounts a private /run and bind-mounts the folder
 * over /etc/avahi. Each destructor stops its processes before the folder is removed.
 */
#include "support/AvahiResponder.h"
#include "support/WaitUntil.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support
{
namespace
{
// mkdtemp fills in the trailing XXXXXX of the buffer in place and creates the folder; on failure
// the empty result makes the constructors give up and makes removeFolder do nothing.
std::string makeFolder (const char* pattern)
{
    std::string path = (fs::temp_directory_path() / pattern).string();
    return ::mkdtemp (path.data()) != nullptr ? path : std::string();
}

bool writeFile (const fs::path& path, const std::string& content)
{
    std::error_code ec;
    // A failed directory creation is ignored here because the stream then fails to open, so the
    // result still comes out false.
    fs::create_directories (path.parent_path(), ec);
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool> (out);
}


// With dbus on, the daemon can answer avahi-browse but publishes nothing; with it off, it only
// serves its static service files.
std::string daemonConfig (const std::string& hostName, const std::string& interfaceName, bool dbus)
{
    std::ostringstream c;
    c << "[server]\n"
      << "host-name=" << hostName << "\n"
      << "use-ipv4=yes\nuse-ipv6=no\n"
      << "allow-interfaces=" << interfaceName << "\n"
      << "enable-dbus=" << (dbus ? "yes" : "no") << "\n"
      << "ratelimit-interval-usec=1000000\nratelimit-burst=1000\n"
      << "[wide-area]\nenable-wide-area=no\n"
      << "[publish]\n"
      << (dbus ? "disable-publishing=yes\n" : "")
      << "publish-hinfo=no\npublish-workstation=no\n"
      << "[reflector]\n[rlimits]\n";
    return c.str();
}

// The shell line that gives avahi a /run of its own and our configuration folder as
// /etc/avahi, inside a mount namespace that the caller has already made private.
std::string daemonCommand (const std::string& configFolder)
{
    // The steps are chained with && so that a failed mount never starts avahi over the real
    // /etc/avahi; exec makes the shell's process become avahi itself. The folder is single-quoted,
    // so its path must not contain a quote.
    return "mount -t tmpfs tk4-avahi-run /run && mkdir -p /run/avahi-daemon"
           " && mount --bind '" + configFolder + "' /etc/avahi"
           " && exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f /etc/avahi/avahi-daemon.conf";
}

void removeFolder (const std::string& folder)
{
    std::error_code ec;
    if (! folder.empty())
        fs::remove_all (folder, ec);
}
} // namespace

AvahiResponder::AvahiResponder (const PeerNamespace& lan, const std::string& instanceName)
{
    folder = makeFolder ("tk4-avahi-responder.XXXXXX");
    // The bind mount needs /etc/avahi to exist as its target.
    if (folder.empty() || ! fs::is_directory ("/etc/avahi"))
    {
        failure = "no temporary folder, or avahi-daemon is not installed";
        return;
    }

    const auto config = fs::path (folder) / "avahi";
    const std::string service =
        "<?xml version=\"1.0\" standalone='no'?>\n"
        "<!DOCTYPE service-group SYSTEM \"avahi-service.dtd\">\n"
        "<service-group>\n"
        "  <name>" + instanceName + "</name>\n"
        "  <service><type>_halvorine._udp</type><port>5000</port></service>\n"
        "</service-group>\n";
    if (! writeFile (config / "avahi-daemon.conf", daemonConfig ("tk4-unit", lan.peerInterface(), false))
        || ! writeFile (config / "services" / "halvorine.service", service))
    {
        failure = "cannot write the responder's configuration";
        return;
    }

    // `ip netns exec` runs the command in a fresh mount namespace of its own.
    daemon = std::make_unique<BackgroundProcess> (
        std::vector<std::string> { "ip", "netns", "exec", lan.name(), "sh", "-c", daemonCommand (config.string()) },
        folder + "/daemon.log");
    // Running right after the start only; publication is checked separately by waitUntilPublished.
    ready = daemon->isRunning();
    if (! ready)
        failure = "avahi-daemon did not start: " + log();
}

AvahiResponder::~AvahiResponder()
{
    // The daemon reads its configuration and writes its log in the folder, so it is stopped before
    // the folder is removed.
    if (daemon)
        daemon->stop();
    removeFolder (folder);
}

bool AvahiResponder::waitUntilPublished (int timeoutMs)
{
    return waitUntil ([this] {
        // The log only grows, so once the phrase has appeared this stays true for later calls
        // while the daemon runs.
        return daemon->isRunning() && log().find ("successfully established") != std::string::npos;
    }, timeoutMs);
}

void AvahiResponder::withdrawService()
{
    std::error_code ec;
    // avahi rereads its service folder only on SIGHUP; the error code is ignored, so a second call
    // just signals again.
    fs::remove (fs::path (folder) / "avahi" / "services" / "halvorine.service", ec);
    if (daemon)
        daemon->signal (SIGHUP);
}

std::string AvahiResponder::log() const
{
    return readTextFile (folder + "/daemon.log");
}

AvahiBrowser::AvahiBrowser (const std::string& interfaceName)
{
    folder = makeFolder ("tk4-avahi-browser.XXXXXX");
    if (folder.empty() || ! fs::is_directory ("/etc/avahi"))
    {
        failure = "no temporary folder, or avahi-daemon is not installed";
        return;
    }

    // The socket sits inside the temporary folder, so no other client finds this bus.
    const auto socketPath = folder + "/bus";
    busAddress = "unix:path=" + socketPath;
    const std::string busConfig =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>system</type>\n"
        "  <listen>" + busAddress + "</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow user=\"*\"/><allow own=\"*\"/>\n"
        "    <allow send_destination=\"*\"/><allow receive_sender=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    const auto config = fs::path (folder) / "avahi";
    // The empty .keep file exists only so that writeFile creates the services folder that avahi
    // expects.
    if (! writeFile (fs::path (folder) / "bus.conf", busConfig)
        || ! writeFile (config / "avahi-daemon.conf", daemonConfig ("tk4-browser", interfaceName, true))
        || ! writeFile (config / "services" / ".keep", ""))
    {
        failure = "cannot write the browser's configuration";
        return;
    }

    bus = std::make_unique<BackgroundProcess> (
        std::vector<std::string> { "dbus-daemon", "--config-file=" + folder + "/bus.conf", "--nofork", "--nopidfile" },
        folder + "/bus.log");
    // Returns early if the bus exits; the second existence check tells that exit apart from a
    // socket that appeared in time.
    if (! waitUntil ([&] { return fs::exists (socketPath) || ! bus->isRunning(); }, 10000) || ! fs::exists (socketPath))
    {
        failure = "dbus-daemon did not start: " + readTextFile (folder + "/bus.log");
        return;
    }

    const std::vector<std::string> environment { "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress };
    // unshare gives a private mount namespace but keeps the test's own network, unlike the
    // responder's ip netns exec.
    daemon = std::make_unique<BackgroundProcess> (
        std::vector<std::string> { "unshare", "--mount", "--propagation", "private", "sh", "-c", daemonCommand (config.string()) },
        folder + "/daemon.log", environment);
    if (! waitUntil ([&] { return ! daemon->isRunning() || log().find ("Server startup complete") != std::string::npos; }, 20000)
        || ! daemon->isRunning())
    {
        failure = "the browsing avahi-daemon did not start: " + log();
        return;
    }
    ready = true;
}

AvahiBrowser::~AvahiBrowser()
{
    // Stopped in the reverse order of starting: avahi before the bus it is connected to.
    if (daemon)
        daemon->stop();
    if (bus)
        bus->stop();
    removeFolder (folder);
}

std::vector<std::string> AvahiBrowser::browseResolved()
{
    std::string output;
    // avahi-browse with -p prints parsable lines, -r resolves entries, and -t ends after the
    // current cache; timeout bounds it at 10 s inside the 15 s limit.
    runCommand ({ "timeout", "10", "avahi-browse", "-rpt", "_halvorine._udp" }, &output, 15000,
                { "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress });

    std::vector<std::string> lines;
    std::istringstream in (output);
    for (std::string line; std::getline (in, line);)
        if (line.rfind ("=;", 0) == 0)
            lines.push_back (line);
    return lines;
}

std::string AvahiBrowser::log() const
{
    return readTextFile (folder + "/daemon.log");
}
} // namespace testing_support
