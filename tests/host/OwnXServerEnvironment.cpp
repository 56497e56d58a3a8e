#include "host/OwnXServer.h"
#include <gtest/gtest.h>

namespace
{
// Every host test process runs on an X server of its own, started before
// the first test loads the bundle: the editor tests click and take
// screenshots, which must not meet another process's windows or pointer.
class OwnXServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (! brlg::host::useOwnXServer())
            std::cerr << "no X server of our own; using DISPLAY=" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", "") << "\n";
    }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new OwnXServerEnvironment);
} // namespace
