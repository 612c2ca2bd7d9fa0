# The UDP link and the network controller, tested against a simulated unit on real
# sockets. Both bind the unit's fixed port 5000, hence a network namespace each.

# Plain C++ and POSIX only: programs built against another JUCE configuration link it too.
add_library(tk4_sim_network_unit STATIC support/SimulatedNetworkUnit.cpp)
target_include_directories(tk4_sim_network_unit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tk4_sim_network_unit PUBLIC Threads::Threads)
target_compile_definitions(tk4_sim_network_unit INTERFACE TK4_HAVE_SIMULATED_NETWORK_UNIT=1)

tk4_add_test(udp_link_tests NETNS
    SOURCES link/UdpLinkTest.cpp
    LIBRARIES tk4_sim_network_unit
    LABELS link)

tk4_add_test(network_controller_tests NETNS
    SOURCES link/NetworkControllerTest.cpp
    LIBRARIES tk4_sim_network_unit
    LABELS link)
