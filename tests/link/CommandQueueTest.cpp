#include "link/CommandQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (CommandQueue, ConnectUsbIsFollowedByTheFullState)
{
    CommandQueue queue;
    queue.postConnectUsb ("SER-1");
    auto& deque = queue.getDeque();
    ASSERT_EQ (deque.size(), 2u);
    EXPECT_EQ (deque.front().type, CommandType::ConnectUsb);
    EXPECT_EQ (deque.front().text, "SER-1");
    deque.pop();
    EXPECT_EQ (deque.front().type, CommandType::SendFullState);
}

TEST (CommandQueue, NetworkSettingsTextFollowsTheReportsFieldOrder)
{
    struct Case { const char *ip, *mac, *subnet, *gateway, *text; };
    const Case cases[] { { "192.168.1.20", "00:1A:2B:3C:4D:5E", "255.255.255.0", "192.168.1.1",
                           "192.168.1.20 255.255.255.0 192.168.1.1 00:1A:2B:3C:4D:5E" },
                         { "10.0.0.5", "", "255.0.0.0", "10.0.0.1", "10.0.0.5 255.0.0.0 10.0.0.1 " } };
    for (const auto& c : cases)
    {
        CommandQueue queue;
        queue.postNetworkSettings (c.ip, c.mac, c.subnet, c.gateway);
        ASSERT_EQ (queue.getDeque().size(), 1u);
        EXPECT_EQ (queue.getDeque().front().type, CommandType::SendNetworkSettings);
        EXPECT_EQ (queue.getDeque().front().text, juce::String (c.text));
    }
}

TEST (CommandQueue, PopOnEmptyChangesNothing)
{
    CommandDeque deque;
    deque.pop();
    EXPECT_EQ (deque.size(), 0u);
    deque.push ({ CommandType::DisconnectUsb });
    deque.pop();
    deque.pop();
    EXPECT_EQ (deque.size(), 0u);
}

TEST (CommandQueue, EachProducersCommandsArriveInTheOrderPosted)
{
    CommandQueue queue;
    constexpr int producers = 4, perProducer = 2000;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&queue, p]
                              {
                                  for (int i = 0; i < perProducer; ++i)
                                      queue.post ({ CommandType::SetParameter, p, static_cast<float> (i) });
                              });

    std::vector<int> next (producers, 0);
    int taken = 0;
    auto& deque = queue.getDeque();
    while (taken < producers * perProducer)
    {
        if (deque.size() == 0)
        {
            std::this_thread::yield();
            continue;
        }
        const auto command = deque.front();
        deque.pop();
        ASSERT_EQ (static_cast<int> (command.value), next[static_cast<size_t> (command.controlIndex)]++);
        ++taken;
    }
    for (auto& t : threads)
        t.join();
}
