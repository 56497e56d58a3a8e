#include "HostFixture.h"
#include "TopLevelWindows.h"
#include "host/EditorWindow.h"
#include "host/PluginHome.h"
#include "support/ProcessMeasures.h"
#include <cstdlib>

using namespace brlg::host;

namespace
{
const std::string warningTitle = "OpenGL Version not Supported!";

// The editor's OpenGL renderer as a DAW shows it: the built bundle's view in a
// real X window on the test's own X server, drawn by Mesa's llvmpipe.
class EditorRendererHostTest : public HostedPluginTest
{
protected:
    void SetUp() override {}

    void loadWithSettings (const juce::String& elements)
    {
        home.writeSettingsElements (elements);
        plugin = load (48000.0, 512);
    }

    bool warningAppears (int timeoutMs)
    {
        return EditorWindow::pumpUntil ([this] { return windows.countWindows (warningTitle) > 0; }, timeoutMs);
    }

    // Closes the box as a window manager's close button does. While a view
    // is open the host's loop is the plug-in's message loop: it must run for
    // the box to see the request.
    bool closeWarning()
    {
        const auto box = windows.waitForWindow (warningTitle, 100);
        windows.closeAndWait (box, 0);
        return EditorWindow::pumpUntil ([this] { return windows.countWindows (warningTitle) == 0; }, 3000);
    }

    PluginHome home;
    TopLevelWindows windows;
};

// A driver that reports 2.1 (Mesa told so before the first context of this
// process) gets the plug-in's own warning box while the editor keeps
// drawing; closing the box answers "Ok", which leaves the warning on, so the
// next opening shows it again. llvmpipe as it is shows no box at all (the
// reopening test below).
TEST_F (EditorRendererHostTest, OldDriverGetsTheWarningBoxAndTheEditorKeepsDrawing)
{
    ASSERT_EQ (setenv ("MESA_GL_VERSION_OVERRIDE", "2.1", 1), 0);
    loadWithSettings ("<gui_size data=\"4\"/><tour_taken data=\"1\"/><warn_openGL data=\"1\"/>");
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (windows.isOpen());

    {
        EditorWindow window (*plugin);
        ASSERT_TRUE (window.isOpen());
        ASSERT_TRUE (warningAppears (5000));
        EXPECT_EQ (windows.countWindows (warningTitle), 1);

        // the curve window still shows the renderer's background
        const auto shot = window.settledScreenshot();
        EditorWindow::savePng (shot, juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                         .getSiblingFile ("editor_old_driver_100_percent.png"));
        const auto curveWindow = window.layoutBounds ("MsegEditorBackground");
        EXPECT_FALSE (pixels::uniform (shot, curveWindow, juce::Colours::black, 8));

        EXPECT_TRUE (closeWarning());
    }
    EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("<warn_openGL data=\"1\"/>"));

    EditorWindow again (*plugin);
    ASSERT_TRUE (again.isOpen());
    EXPECT_TRUE (warningAppears (5000));
    EXPECT_TRUE (closeWarning());
}

// Twenty openings and closings each make and release a context with its
// textures and meshes: none shows a warning on llvmpipe, and none leaves a
// thread or a growing amount of memory behind in the host.
TEST_F (EditorRendererHostTest, TwentyReopeningsLeaveNothingBehind)
{
    loadWithSettings ("<gui_size data=\"4\"/><tour_taken data=\"1\"/><warn_openGL data=\"1\"/>");
    ASSERT_NE (plugin, nullptr);

    const auto openAndClose = [this] (int i)
    {
        EditorWindow window (*plugin, 3000);
        ASSERT_TRUE (window.isOpen()) << i;
        EditorWindow::pump (50);
        EXPECT_EQ (windows.countWindows (warningTitle), 0) << i;
        // the view shows before the renderer's first frame: wait for the curve window
        if (i % 5 == 0)
            EXPECT_TRUE (EditorWindow::pumpUntil ([&]
            {
                return ! pixels::uniform (window.screenshot(), window.layoutBounds ("MsegEditorBackground"), juce::Colours::black, 8);
            }, 3000)) << i;
    };

    for (int i = 0; i < 3; ++i)
        openAndClose (i);
    EditorWindow::pump (300);
    const auto threads = qmtest::threadCount();
    const auto memory = qmtest::memoryInUseKilobytes();

    for (int i = 3; i < 23; ++i)
        openAndClose (i);
    // threads of the last closing may still be on their way out
    EditorWindow::pumpUntil ([&] { return qmtest::threadCount() == threads; }, 300);

    EXPECT_EQ (qmtest::threadCount(), threads);
    EXPECT_LT (qmtest::memoryInUseKilobytes() - memory, 16 * 1024) << "kB grown over twenty openings";
}
} // namespace
