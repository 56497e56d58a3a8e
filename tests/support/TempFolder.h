#pragma once

#include <juce_core/juce_core.h>
#include <stdexcept>
#include <string>
#include <stdlib.h>
#include <unistd.h>

// A temporary folder that belongs to one fixture of one process, deleted with
// everything in it when the fixture ends. ctest runs every test in a process
// of its own and many at once, so the folder is made by mkdtemp: it picks a
// random name and creates the folder in one atomic step, and no two processes
// or fixtures can end up sharing one (as they could with "find a free name,
// then create it"). The process id in the name tells a left-over folder's
// origin.
class TempFolder
{
public:
    explicit TempFolder (const juce::String& prefix = "qm")
    {
        const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile (prefix + "_" + juce::String ((int) ::getpid()) + "_XXXXXX");
        std::string path = pattern.getFullPathName().toStdString();
        if (::mkdtemp (path.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary folder from " + path);
        folder = juce::File (path);
    }

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& getFile() const { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
