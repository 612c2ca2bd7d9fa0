#pragma once

#include "link/CommandQueue.h"

#include <vector>

namespace testing_support
{
// Empties the queue as the worker does (with the worker stopped, or none) and returns
// what it held, oldest first.
inline std::vector<Command> takeQueued (CommandQueue& queue)
{
    std::vector<Command> commands;
    Command command;
    while (queue.peekNext (command))
    {
        commands.push_back (command);
        queue.popNext();
    }
    return commands;
}
} // namespace testing_support
