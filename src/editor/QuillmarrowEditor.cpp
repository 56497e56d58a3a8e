#include "QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

namespace
{
// Runs one step of construction, layout or a callback. Whatever a damaged
// preset, database or settings file makes a step throw stops at that step:
// the editor opens anyway and the host never sees the exception.
template <typename Step>
void guarded (Step&& step) noexcept
{
    try
    {
        step();
    }
    catch (...)
    {
        jassertfalse;
    }
}
} // namespace

QuillmarrowEditor::QuillmarrowEditor (QuillmarrowAudioProcessor& p, juce::AudioProcessorValueTreeState& s)
    : juce::AudioProcessorEditor (p),
      processor (p),
      knobRegistry (&p.modulationManager),
      processingSection (*this, s),
      layout (zoomStep),
      savePanel (*this, s, topBar),
      guidedTour (this),
      presetBrowser (*this, s),
      globalSection (*this, s),
      topBar (*this, s),
      modulationSection (p, *this, s, openGLContext),
      parameterState (s)
{
    guarded ([this]
    {
        openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        // Frames when something changed and at the display's refresh while
        // the curve moves (frameClock): the framework's continuous repainting
        // draws as fast as the driver lets it, a whole core where the swap
        // does not wait for the screen, even while nothing moves.
        openGLContext.setContinuousRepainting (false);
        openGLContext.setRenderer (this);
        openGLContext.attachTo (*this);
    });

    guarded ([this] { applyColourTheme(); });

    addAndMakeVisible (globalSection);
    addAndMakeVisible (topBar);
    addAndMakeVisible (modulationSection);
    addAndMakeVisible (processingSection);
    addChildComponent (savePanelCurtain);
    addChildComponent (powerOffCurtain);
    addChildComponent (savePanel);
    addChildComponent (presetBrowser);
    addChildComponent (guidedTour);
    guarded ([this] { guidedTour.setVisible (! MainConfig::getInstance().getTourTaken()); });

    topBar.onMenu = [this] { guarded ([this] { showMainMenu(); }); };
    globalSection.onPowerChanged = [this] (bool on) { setPowerOffCurtains (! on); };
    savePanelCurtain.onClick = [this] { closeSavePanel(); };
    // the power-off curtain only blocks clicks
    powerOffCurtain.onClick = [] {};

    guarded ([this] { applyZoomStep (MainConfig::getInstance().getGuiSize()); });

    refreshFromState();

    // back to front: top bar, modulation section, processing section,
    // power-off curtain, global section, preset browser, save-panel curtain,
    // save panel, guided tour. The power-off curtain dims all but the global
    // section, whose power switch stays reachable.
    for (auto* c : std::initializer_list<juce::Component*> { &powerOffCurtain, &globalSection, &presetBrowser,
                                                             &savePanelCurtain, &savePanel, &guidedTour })
        c->toFront (false);

    setResizable (false, false);

    guarded ([this] { modulationSection.registerDragTriggers (&processor.modulationManager); });
}

QuillmarrowEditor::~QuillmarrowEditor()
{
    // A popup still open (the main menu, the curve menu, a knob's or a
    // handle's modulation menu, a dropdown's list) is drawn by a look-and-feel
    // of ours and points at one of our components: it closes before any of
    // them goes (the VST3 wrapper does so too before it deletes an editor;
    // this holds for whoever deletes it). The framework lets go of the
    // window's look-and-feel at once and answers 0 (nothing chosen) later,
    // from the message loop, to callbacks that hold safe pointers; the closed
    // window itself is deleted then, so nothing inside it may refer to a
    // look-and-feel of ours (submenus set none). The framework offers no way
    // to close only this editor's menus: a menu of another instance's editor,
    // open while the host closes this one, closes unanswered too.
    juce::PopupMenu::dismissAllActiveMenus();
    // no modulation change or state load may reach the dying editor
    processor.editorClosed();
    // stops the render thread; openGLContextClosing runs while every member still lives
    openGLContext.detach();
}

void QuillmarrowEditor::applyZoomStep (int step)
{
    zoomStep.store (MainConfig::usableGuiSize (step), std::memory_order_relaxed);
    const int s = getGuiScale();
    setSize (s * gridWidth, s * gridHeight);
}

void QuillmarrowEditor::setGuiScale (int step)
{
    guarded ([this, step] { applyZoomStep (step); });
    refreshFromState();
}

void QuillmarrowEditor::paint (juce::Graphics& g)
{
    if (backgroundImage.isNull() || g.getClipBounds().isEmpty())
        return;
    g.drawImageAt (backgroundImage, 0, 0);
}

void QuillmarrowEditor::resized()
{
    guarded ([this]
    {
        guidedTour.setBounds (getLocalBounds());
        backgroundImage = layout.getScaledImage ("Face_background_1");
        powerOffCurtain.setBounds (layout.getBoundsFloat ("DisabledCurtain").toNearestIntEdges());
        // the layout has no element for it: it dims the whole editor behind the panel
        savePanelCurtain.setBounds (getLocalBounds());

        savePanel.setBounds (layout.getBounds ("SavePreset"));
        presetBrowser.setBounds (layout.getBounds ("PresetSection"));
        topBar.setBounds (layout.getBounds ("TopBar"));
        processingSection.setBounds (layout.getBounds ("ProcessingSection"));
        modulationSection.setBounds (layout.getBounds ("ModulationSection"));
        globalSection.setBounds (layout.getBounds ("GlobalSection"));

        curveBackgroundArea.store (layout.getBounds ("MsegEditorBackground"));
        editorArea.store (getLocalBounds());
    });

    // the renderer rebuilds both textures for the new zoom step
    texturesDirty.store (true, std::memory_order_release);
}

void QuillmarrowEditor::refreshFromState()
{
    guarded ([this] { topBar.refreshFromState (parameterState); });
    guarded ([this] { processingSection.getFilterPanel (0).refreshFromState (parameterState); });
    guarded ([this] { processingSection.getFilterPanel (1).refreshFromState (parameterState); });
    guarded ([this] { modulationSection.updateFromState (parameterState); });
    guarded ([this] { knobRegistry.updateModulatedStates(); });
    guarded ([this] { presetBrowser.refreshFromState (parameterState.state); });
    setPowerOffCurtains (! globalSection.isPowerOn());
}

void QuillmarrowEditor::setPowerOffCurtains (bool off)
{
    powerOffCurtain.setVisible (off);
    globalSection.setPowerOffCurtainVisible (off);
}

void QuillmarrowEditor::applyColourTheme()
{
    for (auto* c : std::initializer_list<ColorThemeComponent*> { &guidedTour, &topBar, &savePanelCurtain, &powerOffCurtain,
                                                                 &modulationSection, &processingSection, &savePanel,
                                                                 &presetBrowser, &globalSection })
        c->updateColours();
    menuLookAndFeel.updateColours();
    repaint();
}

void QuillmarrowEditor::registerModulatableKnob (ModulatableKnob* knob)
{
    knobRegistry.registerKnob (knob);
}

juce::Array<CurtainComponent*> QuillmarrowEditor::getSectionCurtains()
{
    auto& filters = processingSection;
    auto& modulation = modulationSection;
    return { &filters.getFilterPanel (0), &filters.getFilterPanel (1),
             &modulation.getCurvePanel (0), &modulation.getCurvePanel (1),
             &modulation.getCurvePanel (2), &modulation.getCurvePanel (3),
             &modulation.getCurveSelector (0), &modulation.getCurveSelector (1),
             &modulation.getCurveSelector (2), &modulation.getCurveSelector (3),
             &modulation.getStereoSelector(), &topBar, &globalSection };
}

void QuillmarrowEditor::enterModulationEditMode (int source)
{
    knobRegistry.enterModulationEditMode (source);
    for (auto* section : getSectionCurtains())
        section->showCurtain();
}

void QuillmarrowEditor::exitModulationEditMode()
{
    for (auto* section : getSectionCurtains())
        section->hideCurtain();

    // an open save panel keeps the curtain that lies behind it
    if (! savePanel.isVisible())
        savePanelCurtain.setVisible (false);

    knobRegistry.exitModulationEditMode();
}

void QuillmarrowEditor::openSavePanel()
{
    savePanelCurtain.setVisible (true);
    savePanel.setVisible (true);
    savePanel.focusNameEditor();
}

void QuillmarrowEditor::closeSavePanel()
{
    savePanel.setVisible (false);
    savePanelCurtain.setVisible (false);
}

} // namespace brlg
