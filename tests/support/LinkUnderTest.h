#pragma once

#include "processor/PluginProcessor.h"
#include "link/CommandQueue.h"
#include "link/DiscoveredDevice.h"
#include "link/RemoteControl.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support
{
// A plug-in's parameter state with a real hardware link on it. The simulated USB units
// are reset around it and the process-wide discovered-unit table is emptied after it.
// Pausing the worker stops it from consuming the outgoing queue, so that a test can
// read exactly what was posted; the link's state (USB open, network link up) stays
// as the worker left it.
class LinkUnderTest
{
public:
    LinkUnderTest();
    ~LinkUnderTest();

    AudioPluginAudioProcessor& getProcessor() { return *processor; }
    juce::AudioProcessorValueTreeState& getParameters() { return processor->getParameterState(); }
    RemoteControl& getLink() { return *link; }

    void pauseWorker();
    void resumeWorker();
    // Empties the outgoing queue (worker paused) and returns what it held, oldest first.
    std::vector<Command> takeQueued();

    // As discovery records a unit in the process-wide table.
    static void discover (const std::string& unitId, const std::string& address, std::int32_t state = seenDevice);

private:
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    std::unique_ptr<RemoteControl> link;
};

// The commands of the given type, in order.
std::vector<Command> ofType (const std::vector<Command>& commands, CommandType type);
} // namespace testing_support
