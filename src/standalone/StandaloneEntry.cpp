#include "standalone/HarmonicEqStandaloneApp.h"

// The framework's standalone client calls this to create the program's application.
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new HarmonicEqStandaloneApp();
}
