/*
 * Tests for CommandQueue, each on a fresh queue. The posting helpers must put the documented
 * commands on the deque, such as a SendFullState after each ConnectUsb, and the network-settings
 * text in a fixed field order. A parameter change is merged so that each control has at most one
 * pending change, placed where it was last changed among the other commands. Plain post() keeps
 * every command in order for each producer thread. peekNext and popNext let a consumer send the
 * head first and remove it afterwards.
 */
#include "link/CommandQueue.h"
#include "support/QueuedCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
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
    // pop removes only the front, so the follow-on command becomes the new front.
    deque.pop();
    EXPECT_EQ (deque.front().type, CommandType::SendFullState);
}

TEST (CommandQueue, NetworkSettingsTextFollowsTheReportsFieldOrder)
{
    struct Case { const char *ip, *mac, *subnet, *gateway, *text; };
    // The text runs ip, subnet, gateway, mac, not the argument order. The second case shows that
    // an empty mac still leaves its separating space, so all four fields are always joined by
    // single spaces.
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
    // A bare deque: pop on empty must leave the size at zero, and so must a second pop after the
    // only command is gone.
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
    // Commands go in through post(), not postParameterChange(), so nothing is merged and all 8000
    // must come out.
    constexpr int producers = 4, perProducer = 2000;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&queue, p]
                              {
                                  for (int i = 0; i < perProducer; ++i)
                                      queue.post ({ CommandType::SetParameter, p, static_cast<float> (i) });
                              });

    // next[p] is the value expected next from producer p. Producers may interleave freely, but
    // each one's values must arrive as 0, 1, 2 and so on.
    std::vector<int> next (producers, 0);
    int taken = 0;
    auto& deque = queue.getDeque();
    while (taken < producers * perProducer)
    {
        // The consumer may run ahead of the producers, so it yields until something is queued.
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

namespace
{
using testing_support::takeQueued;

// "index=step" for a parameter change, the type's number otherwise.
std::string describe (const std::vector<Command>& commands)
{
    // For example, a change of control 3 to 200 followed by a full state gives "3=200 T10".
    std::string text;
    for (const auto& c : commands)
    {
        // The separator goes only between items, so an empty list describes as "".
        text += text.empty() ? "" : " ";
        text += c.type == CommandType::SetParameter ? std::to_string (c.controlIndex) + "=" + std::to_string (static_cast<int> (c.value))
                                                    : "T" + std::to_string (static_cast<int> (c.type));
    }
    return text;
}
} // namespace

TEST (CommandQueue, ParameterChangesMergeAndKeepTheirPlaceAmongCommands)
{
    // Each step posts one change {index, step} or, with index -1, a SendFullState (T10).
    struct Case { const char* name; std::vector<std::pair<int, int>> posts; const char* taken; };
    const Case cases[] {
        { "a burst of one control ends at its last value", { { 3, 1 }, { 3, 2 }, { 3, 200 } }, "3=200" },
        { "a full state posted after a change comes after it", { { 3, 7 }, { -1, 0 } }, "3=7 T10" },
        { "a change posted after a full state comes after it", { { -1, 0 }, { 3, 7 } }, "T10 3=7" },
        { "controls go in the order changed, not by index", { { 20, 1 }, { 34, 1 }, { 3, 9 } }, "20=1 34=1 3=9" },
        { "a control changed again moves to its latest place", { { 3, 1 }, { 34, 2 }, { 3, 5 } }, "34=2 3=5" },
        { "the mode keeps its place between a change and a full state", { { 3, 1 }, { 34, 1 }, { -1, 0 }, { 20, 4 } }, "3=1 34=1 T10 20=4" },
        { "indices outside the block are ignored", { { -5, 1 }, { 35, 1 }, { 1000, 1 }, { -1, 0 } }, "T10" },
    };
    for (const auto& c : cases)
    {
        CommandQueue queue;
        for (const auto& [index, step] : c.posts)
        {
            if (index == -1)
                queue.post ({ CommandType::SendFullState });
            else
                queue.postParameterChange (index, static_cast<std::uint8_t> (step));
        }
        // takeQueued drains the queue. The isEmpty check then shows that no merged change is left
        // behind.
        EXPECT_EQ (describe (takeQueued (queue)), c.taken) << c.name;
        EXPECT_TRUE (queue.isEmpty()) << c.name;
    }
}

TEST (CommandQueue, AChangeArrivingWhileTheWorkerSendsTheOldOneStaysQueued)
{
    CommandQueue queue;
    queue.postParameterChange (5, 10);
    Command command;
    // peekNext copies the head but leaves it queued, as a worker does while sending it.
    ASSERT_TRUE (queue.peekNext (command));
    queue.postParameterChange (5, 11); // the worker is sending 10 now
    // popNext must remove only the change being sent, keeping the later 11 rather than the stale
    // 10.
    queue.popNext();
    EXPECT_EQ (describe (takeQueued (queue)), "5=11");
}

TEST (CommandQueue, ConcurrentChangesEndAtEachControlsLastValue)
{
    // Producers each own controls, a consumer takes meanwhile: whatever was merged, the
    // last thing taken for a control is its last step, and the queue never holds more
    // than one change per control.
    CommandQueue queue;
    // Producer p owns controls p*8 to p*8+7 and cycles through them. Each control's steps go 0, 1,
    // 2 and so on, wrapping at 256 through the uint8_t cast.
    constexpr int producers = 4, perProducer = 20000;
    // The consumer stops only once every producer is done and the queue is drained, so no final
    // change is missed.
    std::atomic<int> running { producers };
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&, p]
                              {
                                  for (int i = 0; i < perProducer; ++i)
                                      queue.postParameterChange (p * 8 + i % 8, static_cast<std::uint8_t> (i / 8));
                                  --running;
                              });

    std::vector<int> last (CommandQueue::parameterSlotCount, -1);
    int maxPending = 0;
    Command command;
    while (running.load() > 0 || ! queue.isEmpty())
    {
        // Sampled before each take to record the peak count of pending changes.
        maxPending = std::max (maxPending, queue.getPendingParameterChanges());
        if (! queue.peekNext (command))
            continue;
        last[static_cast<size_t> (command.controlIndex)] = static_cast<int> (command.value);
        queue.popNext();
    }
    for (auto& t : threads)
        t.join();

    for (int p = 0; p < producers; ++p)
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (last[static_cast<size_t> (p * 8 + k)], ((perProducer - 8 + k) / 8) & 0xff) << "control " << p * 8 + k;
    // At most one pending change per control, and 4 producers own 8 controls each, which gives 32.
    EXPECT_LE (maxPending, producers * 8);
    EXPECT_EQ (queue.getDeque().size(), 0u);
}

// A whole-state request from the audio thread takes its place among the parameter
// changes, and the change that a unit's report made stays marked as such.
TEST (CommandQueue, AFullStateRequestKeepsItsPlaceAmongTheChanges)
{
    CommandQueue queue;
    // The third argument sets fromUnitReport, which must survive the merge and the reordering.
    queue.postParameterChange (3, 30, true);
    queue.postFullStateRequest();
    queue.postParameterChange (4, 10);
    queue.postFullStateRequest(); // moves to after the change of 4, once
    EXPECT_FALSE (queue.isEmpty());
    // Only SetParameter entries are counted: two here, with the one full state kept apart.
    EXPECT_EQ (queue.getPendingParameterChanges(), 2);

    const auto commands = testing_support::takeQueued (queue);
    ASSERT_EQ (commands.size(), 3u);
    EXPECT_EQ (commands[0].type, CommandType::SetParameter);
    EXPECT_EQ (commands[0].controlIndex, 3);
    EXPECT_TRUE (commands[0].fromUnitReport);
    EXPECT_EQ (commands[1].type, CommandType::SetParameter);
    EXPECT_EQ (commands[1].controlIndex, 4);
    EXPECT_FALSE (commands[1].fromUnitReport);
    EXPECT_EQ (commands[2].type, CommandType::SendFullState);
    EXPECT_TRUE (queue.isEmpty());
}
