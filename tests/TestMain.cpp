#include "host/SanitizerGLDriver.h"
#include "support/XDisplaySetup.h"
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs on a thread that JUCE knows as its message thread.
int main (int argc, char** argv)
{
    brlg::host::keepGLDriverLoadedUnderSanitizers();
    prepareXDisplayForTests();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
