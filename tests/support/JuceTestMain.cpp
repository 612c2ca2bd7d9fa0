#include "support/BareDisplay.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The test's main thread is the message thread, as in a host. The whole program runs
// under a home folder of its own, so no test touches the settings of the user running it.
// Shared by the programs that test our classes and by those that host the built bundle.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    testing_support::ScopedHome home;
    testing_support::keepXErrorsNonFatal();
    testing_support::prepareBareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
