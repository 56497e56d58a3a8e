#pragma once

#include "editor/DesktopOpener.h"
#include "host/WaitScale.h"
#include "support/TempFolder.h"

// Points the desktop opener at a stand-in for as long as it lives: a program
// that writes the arguments it got, one per line, into a file of its own.
class OpenerStandIn
{
public:
    OpenerStandIn()
    {
        // the record is moved into place whole, so a reader never sees half of it
        brlg::DesktopOpener::setCommandForTests (
            { "/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0\"", record().getFullPathName() });
    }
    ~OpenerStandIn() { brlg::DesktopOpener::setCommandForTests ({}); }

    juce::File record() const { return folder.getFile().getChildFile ("arguments"); }
    const juce::File& getFolder() const { return folder.getFile(); }

    // the arguments the stand-in got, once it has run; empty when it has not
    // run within five seconds (longer in a sanitized build)
    juce::StringArray arguments() const
    {
        for (int i = 0; i < brlg::host::scaledMs (5000) / 10 && ! record().existsAsFile(); ++i)
            juce::Thread::sleep (10);
        juce::StringArray lines;
        lines.addLines (record().loadFileAsString().trimEnd());
        return lines;
    }

private:
    TempFolder folder { "qm_opener" };

    JUCE_DECLARE_NON_COPYABLE (OpenerStandIn)
};
