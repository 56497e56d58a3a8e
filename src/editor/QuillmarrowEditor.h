#pragma once

#include "AboutSectionWindow.h"
#include "AtomicArea.h"
#include "Curtain.h"
#include "EditorTextures.h"
#include "GLCapabilities.h"
#include "GlobalComponent.h"
#include "GuidedTour.h"
#include "PresetSection.h"
#include "ProcessingSection.h"
#include "SavePresetComponent.h"
#include "TopBar.h"
#include "curveeditor/ModulatableKnobRegistry.h"
#include "curveeditor/ModulationSection.h"
#include "storage/PresetDatabase.h"
#include "ui/layout/GuiLayout.h"
#include "ui/lookandfeel/MenuFeels.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>
#include <atomic>
#include <memory>

namespace brlg
{

class QuillmarrowAudioProcessor;
class ModulatableKnob;

// The plug-in's window content. The processor creates it when the host opens
// the window and the host destroys it when it closes the window. It owns every
// section, the layout table, the preset database, the save-panel and power-off
// curtains and an OpenGL context whose renderer it is; it sizes itself from
// the zoom step (144 x 96 layout units, 4 to 12 pixels per unit), pushes the
// theme and the state into the sections and hands out the operations the
// sections call back. Everything runs on the message thread except the three
// renderer callbacks, which run on the OpenGL render thread and read only the
// zoom step, the two areas and the textures-dirty flag below.
class QuillmarrowEditor : public juce::AudioProcessorEditor, public juce::OpenGLRenderer
{
public:
    QuillmarrowEditor (QuillmarrowAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~QuillmarrowEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The renderer (QuillmarrowEditorRenderer.cpp), on the render thread.
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Tells the user once per opening that the driver's OpenGL is older than
    // 3.0, unless they asked not to be told again. Message thread: the
    // renderer posts it here and never waits for the answer.
    void showOpenGLWarning (int major, int minor);

    // What the renderer asks the driver when a context is created. Tests put
    // their own answer in place before the editor is first shown.
    void setCapabilityQuery (std::function<GLCapabilities()> query) { capabilityQuery = std::move (query); }

    // Frames drawn so far and GL errors met while drawing them (any thread).
    juce::uint32 getFramesDrawn() const { return framesDrawn.load (std::memory_order_relaxed); }
    int getGLErrorCount() const { return glErrors.load (std::memory_order_relaxed); }

    // Pushes the parameter state into every section: at opening, after a zoom
    // change and after a preset or host state was loaded.
    void refreshFromState();
    // Zoom change from the main menu: 4, 6, 8, 10 or 12 pixels per layout unit.
    void setGuiScale (int step);
    int getGuiScale() const { return zoomStep.load (std::memory_order_relaxed); }
    void applyColourTheme();

    void registerModulatableKnob (ModulatableKnob* knob);
    // Lowers the thirteen section curtains so that only the modulatable
    // knobs stay usable; each knob edits the depth from this source.
    void enterModulationEditMode (int source);
    void exitModulationEditMode();

    // The main menu and the about box (QuillmarrowEditorMenu.cpp). The menu
    // is built afresh on every click and shown without waiting; its answer
    // runs the chosen action.
    void showMainMenu();
    juce::PopupMenu buildMainMenu();
    void handleMainMenuResult (int id);
    // "Show Manual": writes the embedded manual into the plug-in's folder
    // when it is missing there, then opens it with the desktop's opener
    void openManual();
    // one about window at a time: a second opening replaces the first
    void openAboutWindow();
    // the about window's close action; it goes once its callback has returned
    void closeAboutWindow();
    AboutSectionWindow* getAboutWindow() const { return aboutWindow.get(); }

    // The main menu's item ids; a zoom item's id is zoomBase + the zoom step.
    enum MainMenuId
    {
        zoomBase = 100,
        initPreset = 3000,
        showManual = 5000,
        showTutorial = 5100,
        about = 6000
    };
    // the about window's size in layout units
    static constexpr int aboutWindowWidthUnits = 60, aboutWindowHeightUnits = 70;

    // The save panel with the curtain that dims the editor behind it; the top
    // bar's save button opens it (the name field takes the keys), the panel's
    // own closers close it.
    void openSavePanel();
    void closeSavePanel();

    GuiLayout& getLayout() { return layout; }
    const GuiLayout& getLayout() const { return layout; }
    QuillmarrowAudioProcessor& getProcessor() { return processor; }
    juce::OpenGLContext& getOpenGLContext() { return openGLContext; }
    PresetDatabase& getPresetDatabase() { return *presetDatabase; }
    // for work that may finish after the editor closed (a save's overwrite question)
    std::weak_ptr<PresetDatabase> getPresetDatabaseHandle() { return presetDatabase; }
    ModulatableKnobRegistry& getKnobRegistry() { return knobRegistry; }
    MenuFeels& getMenuLookAndFeel() { return menuLookAndFeel; }

    // the sections, for the sections that reach each other and for tests
    ProcessingSection& getProcessingSection() { return processingSection; }
    SavePresetComponent& getSavePanel() { return savePanel; }
    GuidedTour& getGuidedTour() { return guidedTour; }
    PresetSection& getPresetBrowser() { return presetBrowser; }
    GlobalComponent& getGlobalSection() { return globalSection; }
    TopBar& getTopBar() { return topBar; }
    ModulationSection& getModulationSection() { return modulationSection; }
    Curtain& getSavePanelCurtain() { return savePanelCurtain; }
    Curtain& getPowerOffCurtain() { return powerOffCurtain; }

    // What the render thread reads: the layout element "MsegEditorBackground"
    // and the editor's own area, both in editor pixels.
    juce::Rectangle<int> getCurveBackgroundArea() const { return curveBackgroundArea.load(); }
    juce::Rectangle<int> getRenderArea() const { return editorArea.load(); }

    static constexpr int gridWidth = 144, gridHeight = 96;

private:
    void applyZoomStep (int step);
    void setPowerOffCurtains (bool off);
    // the curtains of the thirteen sections, in the order edit mode walks them
    juce::Array<CurtainComponent*> getSectionCurtains();

    QuillmarrowAudioProcessor& processor;
    // Pixels per layout unit: 6 until the setting is read. Declared ahead of
    // the layout table and the sections, which read it through the table,
    // and atomic because the render thread reads it too.
    std::atomic<int> zoomStep { 6 };
    juce::OpenGLContext openGLContext;
    ModulatableKnobRegistry knobRegistry;
    ProcessingSection processingSection;
    GuiLayout layout;
    SavePresetComponent savePanel;
    GuidedTour guidedTour;
    // shared only so that a late answer can tell whether it still exists
    std::shared_ptr<PresetDatabase> presetDatabase { std::make_shared<PresetDatabase>() };
    PresetSection presetBrowser;
    GlobalComponent globalSection;
    TopBar topBar;
    ModulationSection modulationSection;
    std::unique_ptr<AboutSectionWindow> aboutWindow;
    // a closed about window waiting for its own callback to return
    std::unique_ptr<AboutSectionWindow> closedAboutWindow;
    Curtain savePanelCurtain;
    Curtain powerOffCurtain;
    MenuFeels menuLookAndFeel;
    juce::AudioProcessorValueTreeState& parameterState;
    // set by resized and by a new context, consumed by the renderer in one exchange
    std::atomic<bool> texturesDirty { false };
    // the background and curve pattern textures, render thread only
    EditorTextures textures;
    std::function<GLCapabilities()> capabilityQuery { &GLCapabilities::query };
    std::atomic<juce::uint32> framesDrawn { 0 };
    std::atomic<int> glErrors { 0 };
    // made on the message thread, copied by the render thread into what it posts there
    const juce::Component::SafePointer<QuillmarrowEditor> safeThis { this };
    // Frames at the display's refresh while the curve picture moves by
    // itself, and one more after it stops; the framework asks for a frame
    // itself whenever a component repaints or the window opens.
    void onDisplayRefresh();
    bool animating = false;
    juce::VBlankAttachment frameClock { this, [this] { onDisplayRefresh(); } };
    AtomicArea curveBackgroundArea;
    AtomicArea editorArea;
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillmarrowEditor)
};

} // namespace brlg
