#include "OpenerStandIn.h"
#include <gtest/gtest.h>

using namespace brlg;

// A file name full of shell syntax reaches the opener untouched, as one
// argument, and nothing in it runs.
TEST (DesktopOpener, PassesAFileNameAsOneArgumentNeverThroughAShell)
{
    OpenerStandIn opener;
    const auto& folder = opener.getFolder();
    const auto file = folder.getChildFile ("it's \"my\" manual $(touch pwned) `touch pwned2`; rm -rf x | y.pdf");
    ASSERT_TRUE (file.replaceWithText ("%PDF"));

    EXPECT_TRUE (DesktopOpener::openFile (file));
    EXPECT_EQ (opener.arguments(), juce::StringArray (file.getFullPathName()));
    for (const auto* name : { "pwned", "pwned2" })
    {
        EXPECT_FALSE (folder.getChildFile (name).exists());
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists());
    }
}

// Only an existing file, an http(s) address and a program that exists start
// anything.
TEST (DesktopOpener, RefusesMissingFilesOtherAddressesAndMissingPrograms)
{
    OpenerStandIn opener;
    EXPECT_FALSE (DesktopOpener::openFile (opener.getFolder().getChildFile ("missing.pdf")));
    EXPECT_FALSE (DesktopOpener::openFile (opener.getFolder())); // a folder is no document
    for (const auto* address : { "file:///etc/passwd", "--help", "/tmp/x", "javascript:alert(1)", "" })
        EXPECT_FALSE (DesktopOpener::openWebPage (address)) << address;
    EXPECT_FALSE (opener.record().exists());

    EXPECT_TRUE (DesktopOpener::openWebPage (makerWebPage));
    EXPECT_EQ (opener.arguments(), juce::StringArray (makerWebPage));

    DesktopOpener::setCommandForTests ({ "no-such-opener-program" });
    EXPECT_FALSE (DesktopOpener::openWebPage (makerWebPage));
}
