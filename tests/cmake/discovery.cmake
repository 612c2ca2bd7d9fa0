# Multicast DNS discovery: the packet reader, the discovery thread's cycle, and the
# whole path against a real avahi responder in a namespace of its own.
set(TK4_MDNS_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data/mdns)

tk4_add_test(mdns_packet_tests
    SOURCES link/MdnsPacketTest.cpp
    LABELS link discovery)
target_compile_definitions(mdns_packet_tests PRIVATE TK4_MDNS_DATA_DIR="${TK4_MDNS_DATA_DIR}")
