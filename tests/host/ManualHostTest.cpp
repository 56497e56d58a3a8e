#include "EditorHostFixture.h"
#include "TopLevelWindows.h"
#include "support/TempFolder.h"

#include <cstdlib>

using namespace brlg::host;

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// The built bundle's editor at 200 % in a real X window, with a stand-in for
// the desktop's opener first on $PATH: a program named xdg-open that writes
// the arguments it got, one per line, into a record file of its own. The
// bundle looks the opener up on $PATH when it starts it.
class ManualHostTest : public EditorHostFixture
{
protected:
    void SetUp() override
    {
        const auto opener = standIn.getFile().getChildFile ("xdg-open");
        // plain line ends: "#!/bin/sh\r" names no interpreter
        ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record().getFullPathName()
                                             + ".part' && mv '" + record().getFullPathName() + ".part' '"
                                             + record().getFullPathName() + "'\n",
                                             false, false, "\n"));
        ASSERT_TRUE (opener.setExecutePermission (true));
        if (const char* path = std::getenv ("PATH"))
            previousPath = path;
        setenv ("PATH", (standIn.getFile().getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    void TearDown() override { setenv ("PATH", previousPath.toRawUTF8(), 1); }

    juce::File record() const { return standIn.getFile().getChildFile ("arguments"); }
    juce::File manual() const { return home.folder().getChildFile ("QuillmarrowManual.pdf"); }

    // the manual as the source tree holds it, which the build embeds
    static juce::MemoryBlock shippedManual() { return bytesOf (juce::File (QM_SOURCE_DIR "/resources/manual/QuillmarrowManual.pdf")); }

    // Menu, Show Manual, with real clicks: the main menu holds five items of
    // one height h and three separators of h / 10 inside a 2-pixel border,
    // and Show Manual is its third item, below two items and two separators.
    static bool chooseShowManual (EditorWindow& window)
    {
        const auto menu = clickForMenu (window, window.layoutCentre ("button_menu_off_1"));
        if (menu.getHeight() < 40)
            return false;
        const float h = (float) (menu.getHeight() - 4) / 5.3f;
        window.click ({ menu.getCentreX(), menu.getY() + 2 + juce::roundToInt (2.7f * h) });
        return true;
    }

    // what the opener got, once it has run; empty when it has not run by then
    juce::StringArray openerArguments (EditorWindow& window, int timeoutMs)
    {
        juce::StringArray lines;
        if (window.pumpUntil ([this] { return record().existsAsFile(); }, timeoutMs))
            lines.addLines (record().loadFileAsString().trimEnd());
        return lines;
    }

    // pdfinfo's report of a file (empty when pdfinfo is missing or refuses the file)
    static juce::String pdfinfo (const juce::File& file)
    {
        juce::ChildProcess process;
        if (! process.start (juce::StringArray { "pdfinfo", file.getFullPathName() }))
            return {};
        const auto output = process.readAllProcessOutput();
        return process.getExitCode() == 0 ? output : juce::String();
    }

    TempFolder standIn { "qm_opener" };
    juce::String previousPath;
};

} // namespace

// Menu, Show Manual on a first run: the manual that ships in the bundle is
// written into the plug-in's folder, whole and byte for byte, and the
// opener gets its path. A file of that name the user put there is opened as
// it is and never replaced.
TEST_F (ManualHostTest, ShowManualWritesTheShippedManualAndOpensIt)
{
    loadWithZoom (8);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    ASSERT_FALSE (manual().exists());
    const auto shipped = shippedManual();
    ASSERT_GT (shipped.getSize(), 10000u);

    ASSERT_TRUE (chooseShowManual (window));
    EXPECT_EQ (openerArguments (window, 5000), juce::StringArray (manual().getFullPathName()));
    ASSERT_TRUE (manual().existsAsFile());
    EXPECT_EQ (bytesOf (manual()), shipped);
    const auto info = pdfinfo (manual());
    EXPECT_TRUE (info.contains ("PDF version:")) << "pdfinfo (poppler-utils) refused the manual or is missing";
    EXPECT_GE (info.fromFirstOccurrenceOf ("Pages:", false, false).trim().getIntValue(), 4) << info;
    // only the manual came: no temporary copy beside it
    EXPECT_EQ (home.folder().findChildFiles (juce::File::findFiles, false, "*.tmp*").size(), 0);

    // the user's own file of that name
    record().deleteFile();
    ASSERT_TRUE (manual().replaceWithText ("%PDF-1.4 my own copy, with my notes"));
    window.moveTo (window.layoutCentre ("PatchSelector"));
    window.pump (300);
    ASSERT_TRUE (chooseShowManual (window));
    EXPECT_EQ (openerArguments (window, 5000), juce::StringArray (manual().getFullPathName()));
    EXPECT_EQ (manual().loadFileAsString(), "%PDF-1.4 my own copy, with my notes");
}

// A manual that cannot be written: the plug-in's folder is replaced, while
// the editor is open, by a regular file of its name, so nothing can be
// written into it even by root. Nothing is written, the opener is not
// started, a box says so (its exact text is checked by the editor's own
// tests) and the editor goes on working.
TEST_F (ManualHostTest, AManualThatCannotBeWrittenGetsABoxAndNothingElse)
{
    loadWithZoom (8);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin);
    ASSERT_TRUE (window.isOpen());
    TopLevelWindows desktop;
    ASSERT_TRUE (desktop.isOpen());

    // the open preset index keeps its file in the folder moved aside
    const auto folder = home.folder();
    ASSERT_TRUE (folder.moveFileTo (folder.getSiblingFile ("quill_marrow_aside")));
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    ASSERT_TRUE (chooseShowManual (window));
    const auto box = desktop.waitForWindow ("Manual Not Saved!", 5000);
    ASSERT_NE (box, 0ul);
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
    EXPECT_FALSE (folder.getSiblingFile ("quill_marrow_aside").getChildFile ("QuillmarrowManual.pdf").exists());
    EXPECT_TRUE (openerArguments (window, 500).isEmpty());

    // the box belongs to the editor's thread, which is ours: it closes while we pump
    desktop.closeAndWait (box, 0);
    EXPECT_TRUE (window.pumpUntil ([&] { return desktop.countWindows ("Manual Not Saved!") == 0; }, 5000));

    // the editor still answers: a zoom from the same menu resizes it
    ASSERT_TRUE (chooseZoomFromMenu (window, 0));
    EXPECT_TRUE (window.pumpUntil ([&] { return window.viewBounds().getWidth() == 576; }, 5000))
        << window.viewBounds().toString();
    EXPECT_FALSE (record().exists());
}
