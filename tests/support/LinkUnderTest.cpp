/*
 * Builds a plug-in processor and a RemoteControl on its parameter state. The simulated USB units
 * and the process-wide discovered-unit table are reset before and after, so each test starts from
 * the same empty state. takeQueued and ofType let a test read the outgoing commands.
 */
#include "support/LinkUnderTest.h"

#include "link/NetworkDiscovery.h"
#include "support/QueuedCommands.h"
#include "support/SimulatedUsbUnit.h"

namespace testing_support
{
LinkUnderTest::LinkUnderTest()
{
    tk4sim_reset();
    NetworkDiscovery::discoveredDevices().clear();
    processor = std::make_unique<AudioPluginAudioProcessor>();
    link = std::make_unique<RemoteControl> (processor->getParameterState(), &processor->getControlIndexToParameterId());
}

LinkUnderTest::~LinkUnderTest()
{
    // The link goes first because it was handed the processor's parameter state and index map, and
    // must not outlive them.
    link.reset();
    processor.reset();
    NetworkDiscovery::discoveredDevices().clear();
    tk4sim_reset();
}

void LinkUnderTest::pauseWorker()
{
    link->stopThread (2000);
}

void LinkUnderTest::resumeWorker()
{
    link->startThread();
}

std::vector<Command> LinkUnderTest::takeQueued()
{
    return testing_support::takeQueued (link->getCommandQueue());
}

void LinkUnderTest::discover (const std::string& unitId, const std::string& address, std::int32_t state)
{
    NetworkDiscovery::discoveredDevices().set (unitId, { address, unitId, state });
}

std::vector<Command> ofType (const std::vector<Command>& commands, CommandType type)
{
    std::vector<Command> found;
    for (const auto& command : commands)
        if (command.type == type)
            found.push_back (command);
    return found;
}
} // namespace testing_support
