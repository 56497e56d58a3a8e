#include "storage/AppDataFolder.h"
#include "storage/UserManual.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace brlg;

namespace
{
juce::MemoryBlock embeddedManual()
{
    int size = 0;
    const char* data = UserManual::getEmbedded (size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// every file below folder, by name relative to it
juce::StringArray filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getRelativePathFrom (folder));
    names.sort (false);
    return names;
}
} // namespace

// The plug-in carries a whole PDF: its header, and the end-of-file marker
// after the last cross-reference (a cut file would lack it).
TEST (UserManual, TheEmbeddedManualIsAWholePdf)
{
    const auto pdf = embeddedManual();
    ASSERT_GT (pdf.getSize(), 10000u);
    EXPECT_LT (pdf.getSize(), 1024u * 1024u);
    const std::string bytes (static_cast<const char*> (pdf.getData()), pdf.getSize());
    EXPECT_EQ (bytes.substr (0, 7), "%PDF-1.");
    // the last lines: "startxref", the offset, "%%EOF"
    const auto tail = bytes.substr (bytes.size() - 40);
    EXPECT_NE (tail.find ("startxref"), std::string::npos) << tail;
    EXPECT_NE (tail.find ("%%EOF"), std::string::npos) << tail;
}

// A missing manual is written, folders and all, with the embedded bytes and
// no temporary copy left beside it; one already there (the user's own) is
// kept byte for byte, however it looks.
TEST (UserManual, WritesAMissingManualAndKeepsOneThatIsThere)
{
    TempFolder temp { "qm_manual" };
    const auto folder = temp.getFile().getChildFile ("base/quill_marrow");
    const auto manual = folder.getChildFile (AppDataFolder::manualFileName);

    ASSERT_TRUE (UserManual::installIfMissing (manual));
    EXPECT_EQ (bytesOf (manual), embeddedManual());
    EXPECT_EQ (filesBelow (folder), juce::StringArray ("QuillmarrowManual.pdf"));

    // asked again: the same file, untouched
    const auto written = manual.getLastModificationTime();
    ASSERT_TRUE (UserManual::installIfMissing (manual));
    EXPECT_EQ (manual.getLastModificationTime(), written);

    for (const char* own : { "my own notes", "" })
    {
        ASSERT_TRUE (manual.replaceWithText (own));
        EXPECT_TRUE (UserManual::installIfMissing (manual));
        EXPECT_EQ (manual.loadFileAsString(), own);
        EXPECT_EQ (filesBelow (folder), juce::StringArray ("QuillmarrowManual.pdf"));
    }
}

// Where the manual cannot go, nothing is written and the answer is false. A
// folder whose path runs through a regular file cannot be made even by root,
// for whom permissions stop nothing.
TEST (UserManual, WritesNothingWhereItCannotBeWritten)
{
    TempFolder temp { "qm_manual" };
    const auto root = temp.getFile();
    ASSERT_TRUE (root.getChildFile ("blocker").replaceWithText ("a file, not a folder"));
    ASSERT_TRUE (root.getChildFile ("taken/quill_marrow/QuillmarrowManual.pdf").createDirectory());
    const auto before = filesBelow (root);

    struct Case
    {
        const char* what;
        juce::File manual;
    };
    const Case cases[] = {
        { "a regular file in the folder's path", root.getChildFile ("blocker/quill_marrow/QuillmarrowManual.pdf") },
        { "the folder itself a regular file", root.getChildFile ("blocker/QuillmarrowManual.pdf") },
        { "a folder of the manual's name", root.getChildFile ("taken/quill_marrow/QuillmarrowManual.pdf") },
        { "no folder known", juce::File() },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (UserManual::installIfMissing (c.manual)) << c.what;
        EXPECT_EQ (filesBelow (root), before) << c.what;
    }
    EXPECT_EQ (root.getChildFile ("blocker").loadFileAsString(), "a file, not a folder");
}
