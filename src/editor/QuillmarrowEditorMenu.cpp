#include "QuillmarrowEditor.h"
#include "AboutSection.h"
#include "DesktopOpener.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/AppDataFolder.h"
#include "storage/Dialogs.h"
#include "storage/MainConfig.h"
#include "storage/Resources.h"
#include "storage/UserManual.h"

// The main menu and the about box of the editor.

namespace brlg
{

namespace
{
struct ZoomItem
{
    int step;
    const char* text;
};
constexpr ZoomItem zoomItems[] = { { 4, "100%" }, { 6, "150%" }, { 8, "200%" }, { 10, "250%" }, { 12, "300%" } };
} // namespace

juce::PopupMenu QuillmarrowEditor::buildMainMenu()
{
    // A submenu is drawn with its parent window's look-and-feel; one set on
    // it would only keep a reference to ours inside the open menu, alive
    // until the framework deletes the closed window, after the editor.
    juce::PopupMenu zoom;
    for (const auto& item : zoomItems)
    {
        const juce::String text (item.text);
        zoom.addItem (MainMenuId::zoomBase + item.step, item.step == getGuiScale() ? text + " *" : text);
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addSubMenu ("Zoom", zoom);
    menu.addSeparator();
    menu.addItem (MainMenuId::initPreset, "Init Preset");
    menu.addSeparator();
    menu.addItem (MainMenuId::showManual, "Show Manual");
    menu.addItem (MainMenuId::showTutorial, "Show Tutorial");
    menu.addSeparator();
    menu.addItem (MainMenuId::about, "About");
    return menu;
}

void QuillmarrowEditor::showMainMenu()
{
    const auto mouse = juce::Desktop::getMousePosition();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 });

    // the answer may come after the editor closed
    Dialogs::getInstance().showMenu (buildMainMenu(), options,
                                     [safe = juce::Component::SafePointer<QuillmarrowEditor> (this)] (int id)
                                     {
                                         if (safe != nullptr)
                                             safe->handleMainMenuResult (id);
                                     });
}

void QuillmarrowEditor::handleMainMenuResult (int id)
{
    for (const auto& item : zoomItems)
    {
        if (id != MainMenuId::zoomBase + item.step)
            continue;

        // every editor opened later, in any instance, opens at this zoom
        auto& settings = MainConfig::getInstance();
        settings.setGuiSize (item.step);
        setGuiScale (item.step);
        settings.save();
        return;
    }

    switch (id)
    {
        case MainMenuId::initPreset:
        {
            int size = 0;
            const char* data = getNamedResource ("init_patch_json", size);
            // the state reader refreshes this editor
            try
            {
                if (data != nullptr)
                    processor.loadPresetFromMemory (data, size);
            }
            catch (...)
            {
                jassertfalse;
            }
            break;
        }
        case MainMenuId::showManual:
            openManual();
            break;
        case MainMenuId::showTutorial:
            guidedTour.reset();
            guidedTour.setVisible (true);
            guidedTour.toFront (false);
            break;
        case MainMenuId::about:
            openAboutWindow();
            break;
        default:
            break;
    }
}

void QuillmarrowEditor::openManual()
{
    // The manual ships inside the plug-in and is put into the plug-in's
    // folder the first time it is asked for; a copy already there is the
    // user's and is opened as it is. When it cannot be written the user is
    // told where, and no opener is started on a file that is not there.
    const auto manual = AppDataFolder::getManualFile();
    if (! UserManual::installIfMissing (manual))
    {
        Dialogs::getInstance().showWarning (UserManual::notWrittenTitle, UserManual::makeNotWrittenMessage (manual), "Ok");
        return;
    }
    DesktopOpener::openFile (manual);
}

void QuillmarrowEditor::openAboutWindow()
{
    aboutWindow.reset();

    aboutWindow = std::make_unique<AboutSectionWindow> ("About Quillmarrow");
    aboutWindow->setContentOwned (new AboutSection ((int) processor.wrapperType), false);
    aboutWindow->onClose = [this] { closeAboutWindow(); };

    // sized from the zoom setting when it opens; a later zoom leaves it as it is
    const int g = MainConfig::getInstance().getGuiSize();
    aboutWindow->centreWithSize (aboutWindowWidthUnits * g, aboutWindowHeightUnits * g);
    aboutWindow->setVisible (true);
}

void QuillmarrowEditor::closeAboutWindow()
{
    if (aboutWindow == nullptr)
        return;

    // This runs inside the window's own close-button callback: the window
    // goes out of sight now and is destroyed once that callback has returned
    // (or with the editor, if the editor goes first).
    aboutWindow->setVisible (false);
    closedAboutWindow = std::move (aboutWindow);
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<QuillmarrowEditor> (this)]
    {
        if (safe != nullptr)
            safe->closedAboutWindow.reset();
    });
}

} // namespace brlg
