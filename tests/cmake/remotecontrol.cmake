# The link's worker against simulated units on both transports: the USB unit behind
# hidapi's C interface and the network unit on port 5000, hence a namespace of its own.
tk4_add_test(remote_control_tests NETNS
    SOURCES link/RemoteControlTest.cpp
    LIBRARIES tk4_fake_hidapi tk4_sim_network_unit
    LABELS link)
