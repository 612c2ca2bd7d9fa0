# Multicast DNS discovery: the packet reader, the discovery thread's cycle, and the
# whole path against a real avahi responder in a namespace of its own.
set(TK4_MDNS_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data/mdns)

tk4_add_test(mdns_packet_tests
    SOURCES link/MdnsPacketTest.cpp
    LABELS link discovery)
target_compile_definitions(mdns_packet_tests PRIVATE TK4_MDNS_DATA_DIR="${TK4_MDNS_DATA_DIR}")

# Fixtures for tests that need a second host on a LAN of their own.
add_library(tk4_lan_support STATIC
    support/AvahiResponder.cpp
    support/PeerNamespace.cpp
    support/TestProcess.cpp)
target_include_directories(tk4_lan_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

tk4_add_test(network_discovery_tests NETNS
    SOURCES link/NetworkDiscoveryTest.cpp
    LIBRARIES tk4_lan_support
    LABELS link discovery)

# Needs avahi-daemon, avahi-utils and dbus-daemon (scripts/install-deps.sh).
tk4_add_test(avahi_discovery_tests NETNS
    SOURCES link/AvahiDiscoveryTest.cpp
    LIBRARIES tk4_lan_support
    LABELS link discovery)
