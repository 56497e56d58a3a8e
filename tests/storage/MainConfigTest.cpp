/*
 * Tests the settings file that MainConfig reads and writes in the app-data folder: its default
 * contents, how each element is parsed, what happens to unreadable files, the exact text save
 * writes, and when setters write to disk. A global environment and the fixture's own
 * TempAppDataFolder keep file access in temporary folders, and the fixture's helpers write and
 * read configuration.conf there. One test points AppDataFolder at bases that cannot hold the
 * folder, to check that nothing is created while changes still hold in memory.
 */
#include "storage/AppDataFolder.h"
#include "storage/MainConfig.h"
#include "TempAppDataFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// Whatever a test in this executable touches (settings, presets, database),
// it lands in a temporary folder and never in the real home.
class AppDataSandbox : public ::testing::Environment
{
public:
    // Created in SetUp and released in TearDown, so one temporary folder spans all tests of the
    // executable.
    void SetUp() override { folder = std::make_unique<TempAppDataFolder>(); }
    void TearDown() override { folder.reset(); }

private:
    std::unique_ptr<TempAppDataFolder> folder;
};

// Google Test takes ownership of the environment; the pointer is kept only so that registration
// happens during static initialization, before any test runs.
const auto* const appDataSandbox = ::testing::AddGlobalTestEnvironment (new AppDataSandbox);

// Exact text expected on first use: CRLF line ends, a blank line after the declaration, two-space
// indents and the five elements in this order, with gui_size 8 as the default.
const char* const defaultFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<main_config>\r\n"
    "  <gui_size data=\"8\"/>\r\n"
    "  <was_modulated data=\"0\"/>\r\n"
    "  <warn_openGL data=\"1\"/>\r\n"
    "  <preset_author data=\"\"/>\r\n"
    "  <tour_taken data=\"0\"/>\r\n"
    "</main_config>\r\n";

class MainConfigFile : public ::testing::Test
{
protected:
    juce::File settingsFile() const { return appData.getFolder().getChildFile ("configuration.conf"); }

    void writeSettings (const juce::String& text) const
    {
        appData.getFolder().createDirectory();
        // A null line-endings argument writes the text exactly as given instead of converting it
        // to CRLF, so each test controls the bytes on disk.
        settingsFile().replaceWithText (text, false, false, nullptr);
    }

    juce::String readSettings() const { return settingsFile().loadFileAsString(); }

    TempAppDataFolder appData;
};
} // namespace

TEST_F (MainConfigFile, FirstUseCreatesFolderAndDefaultFile)
{
    // The folder must be absent, so the test shows that openSettings creates both the folder and
    // the file.
    ASSERT_FALSE (appData.getFolder().exists());

    const auto config = brlg::MainConfig::openSettings();

    EXPECT_EQ (readSettings(), juce::String (defaultFile));
    EXPECT_EQ (config.getGuiSize(), 8);
    EXPECT_FALSE (config.getWasModulated());
    EXPECT_TRUE (config.getWarnOpenGL());
    EXPECT_FALSE (config.getTourTaken());
    EXPECT_EQ (config.getPresetAuthor(), juce::String());
}

TEST_F (MainConfigFile, ReadsWhatTheFileHolds)
{
    // storedGuiSize is the raw number read and guiSize the value after range handling: 7 stays 7,
    // 3 gives 8, 13 gives 12, and an overflowing number stores 2147483647 and gives 12. A data
    // attribute spelled with a capital D is not found, storing 0 and giving 8.
    struct Case
    {
        const char* what;
        const char* body;  // inside the root element
        int storedGuiSize, guiSize;
        bool wasModulated, warnOpenGL, tourTaken;
        const char* author;
    };
    // Taken together, the cases show that tag names match without regard to case while the
    // attribute name does not, that a flag is true only for text that reads as the number 1, that
    // the last of two duplicate elements wins, and that unknown elements are ignored.
    const Case cases[] = {
        { "all five", "<gui_size data=\"12\"/><was_modulated data=\"1\"/><warn_openGL data=\"0\"/>"
                      "<preset_author data=\"Mira &amp; Jo\"/><tour_taken data=\"1\"/>",
          12, 12, true, false, true, "Mira & Jo" },
        { "tags in capitals", "<GUI_SIZE data=\"4\"/><Tour_Taken data=\"1\"/>", 4, 4, false, true, true, "" },
        { "capital D is no data attribute", "<gui_size Data=\"10\"/>", 0, 8, false, true, false, "" },
        { "01 and 1.0 are true", "<warn_openGL data=\"01\"/><tour_taken data=\"1.0\"/><was_modulated data=\" 1\"/>",
          8, 8, true, true, true, "" },
        { "true and 2 are false", "<warn_openGL data=\"true\"/><tour_taken data=\"2\"/>", 8, 8, false, false, false, "" },
        { "other order, last one wins, unknown ignored",
          "<tour_taken data=\"1\"/><zoom data=\"3\"/><gui_size data=\"6\"/><gui_size data=\"10\"/>",
          10, 10, false, true, true, "" },
        { "size between the zoom steps", "<gui_size data=\"7\"/>", 7, 7, false, true, false, "" },
        { "size below the smallest step", "<gui_size data=\"3\"/>", 3, 8, false, true, false, "" },
        { "size above the largest step", "<gui_size data=\"13\"/>", 13, 12, false, true, false, "" },
        { "huge number", "<gui_size data=\"99999999999999999999\"/>", 2147483647, 12, false, true, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The root is spelled Main_Config, so every case also shows that the root name matches
        // without regard to case.
        writeSettings (juce::String ("<?xml version=\"1.0\"?>\n<Main_Config>") + c.body + "</Main_Config>");

        brlg::MainConfig config;
        config.load();

        EXPECT_EQ (config.getStoredGuiSize(), c.storedGuiSize);
        EXPECT_EQ (config.getGuiSize(), c.guiSize);
        EXPECT_EQ (config.getWasModulated(), c.wasModulated);
        EXPECT_EQ (config.getWarnOpenGL(), c.warnOpenGL);
        EXPECT_EQ (config.getTourTaken(), c.tourTaken);
        EXPECT_EQ (config.getPresetAuthor(), juce::String::fromUTF8 (c.author));
    }
}

TEST_F (MainConfigFile, UnreadableFileKeepsDefaultsAndStaysUntilSaved)
{
    // A cut-off file, a file with a different root and an empty file must all leave the defaults
    // in place and the file untouched until something saves.
    const char* const files[] = {
        "<main_config><gui_size data=\"4\"",                   // cut off
        "<settings><gui_size data=\"4\"/></settings>",         // another root
        "",
    };

    for (const auto* text : files)
    {
        SCOPED_TRACE (text);
        writeSettings (text);

        const auto config = brlg::MainConfig::openSettings();

        EXPECT_EQ (config.getStoredGuiSize(), 8);
        EXPECT_TRUE (config.getWarnOpenGL());
        EXPECT_EQ (readSettings(), juce::String (text));
    }
}

TEST_F (MainConfigFile, SaveRewritesAllFiveInOrderAndKeepsTheRawZoom)
{
    writeSettings ("<main_config><tour_taken data=\"1\"/><gui_size data=\"7\"/></main_config>");
    auto config = brlg::MainConfig::openSettings();
    // The author holds a non-ASCII letter and angle brackets: save must write the letter as a
    // numeric character reference and the brackets as entities, and reading back must yield the
    // same string.
    config.setPresetAuthor (juce::String::fromUTF8 ("Zo\xc3\xab <x>"));
    config.save();

    EXPECT_EQ (readSettings(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<main_config>\r\n"
               "  <gui_size data=\"7\"/>\r\n"
               "  <was_modulated data=\"0\"/>\r\n"
               "  <warn_openGL data=\"1\"/>\r\n"
               "  <preset_author data=\"Zo&#235; &lt;x&gt;\"/>\r\n"
               "  <tour_taken data=\"1\"/>\r\n"
                 "</main_config>\r\n");

    brlg::MainConfig reread;
    reread.load();
    EXPECT_EQ (reread.getPresetAuthor(), config.getPresetAuthor());
}

TEST_F (MainConfigFile, OneTimeFlagsWriteOnlyOnTheirFirstChange)
{
    struct Case
    {
        const char* what;
        // Pointers to member functions, so one loop body exercises each one-time flag's setter and
        // getter.
        void (brlg::MainConfig::*set)();
        bool (brlg::MainConfig::*get)() const;
        const char* element;
    };
    const Case cases[] = {
        { "tour", &brlg::MainConfig::setTourTaken, &brlg::MainConfig::getTourTaken, "<tour_taken data=\"1\"/>" },
        { "modulation hint", &brlg::MainConfig::setWasModulated, &brlg::MainConfig::getWasModulated, "<was_modulated data=\"1\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Deleting the file makes openSettings start from defaults, so the first set is a real
        // change from false.
        settingsFile().deleteFile();
        auto config = brlg::MainConfig::openSettings();

        (config.*c.set)();
        EXPECT_TRUE ((config.*c.get)());
        EXPECT_TRUE (readSettings().contains (c.element));

        // a second call must leave the file alone
        settingsFile().replaceWithText ("untouched");
        (config.*c.set)();
        EXPECT_EQ (readSettings(), "untouched");
    }
}

TEST_F (MainConfigFile, ClearingTheOpenGLWarningSavesEveryTime)
{
    auto config = brlg::MainConfig::openSettings();
    // Unlike the one-time flags, clearing this warning writes the file on every call, even when
    // the value is already false.
    config.clearWarnOpenGL();
    EXPECT_TRUE (readSettings().contains ("<warn_openGL data=\"0\"/>"));

    settingsFile().replaceWithText ("stale");
    config.clearWarnOpenGL();
    EXPECT_TRUE (readSettings().contains ("<warn_openGL data=\"0\"/>"));
    EXPECT_FALSE (config.getWarnOpenGL());
}

TEST_F (MainConfigFile, NoUsableBaseMeansNoFileAnywhere)
{
    const auto root = juce::File ("/");
    const auto atRoot = root.getChildFile ("quill_marrow");
    // Records whether quill_marrow already exists at the filesystem root, so the final check
    // catches only a folder created by this test.
    const bool existedAtRoot = atRoot.exists();

    // a base that is a plain file cannot hold the folder
    const auto blocker = appData.getBase().getChildFile ("blocker");
    blocker.replaceWithText ("x");

    for (const auto& base : { root, blocker })
    {
        SCOPED_TRACE (base.getFullPathName());
        // Each pass points the app-data base at a location where the folder cannot be created: the
        // root, or a plain file.
        brlg::AppDataFolder::setBaseOverride (base);

        auto config = brlg::MainConfig::openSettings();
        config.setTourTaken();
        config.setGuiSize (12);
        config.save();

        // the change holds in memory for this session
        EXPECT_TRUE (config.getTourTaken());
        EXPECT_EQ (config.getGuiSize(), 12);
    }

    // Restoring the fixture's base must make getSettingsFile agree with the fixture's path again,
    // which the later checks and tests rely on.
    brlg::AppDataFolder::setBaseOverride (appData.getBase());
    EXPECT_EQ (brlg::AppDataFolder::getSettingsFile(), settingsFile());
    EXPECT_EQ (atRoot.exists(), existedAtRoot);
    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_FALSE (blocker.isDirectory());
}

TEST_F (MainConfigFile, ProcessWideObjectSavesIntoTheCurrentFolder)
{
    auto& config = brlg::MainConfig::getInstance();
    // getInstance returns one process-wide object, so repeated calls yield the same address.
    EXPECT_EQ (&config, &brlg::MainConfig::getInstance());

    const auto before = config.getStoredGuiSize();
    config.setGuiSize (10);
    config.save();
    EXPECT_TRUE (readSettings().contains ("<gui_size data=\"10\"/>"));

    // Saves the earlier size back, so the process-wide object does not carry this test's value
    // into later tests.
    config.setGuiSize (before);
    config.save();
}
