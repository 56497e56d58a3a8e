#include "ModulatableKnob.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/ModulationManager.h"
#include "storage/Dialogs.h"
#include "storage/MainConfig.h"
#include "ui/theme/ColorThemeManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <limits>

namespace brlg
{

ModulatableKnob::ModulatableKnob (int dest, QuillmarrowEditor& e, bool isBig)
    : Knob (e.getLayout(), isBig),
      editor (&e),
      editSource (ModSource::none),
      destination (dest)
{
    indicatorRate = indicatorRateForHost (juce::PluginHostType().isAbletonLive());
}

ModulatableKnob::~ModulatableKnob()
{
    stopTimer();
}

void ModulatableKnob::setModulatedValuePointers (const std::atomic<float>* left, const std::atomic<float>* right)
{
    leftValue = left;
    rightValue = right;
}

void ModulatableKnob::startIndicatorTimer()
{
    // integer division as the period: 16 ms at 60 Hz, 66 ms at 15 Hz
    const int rate = (int) indicatorRate;
    // the first tick draws whatever the values are
    shownLeft = shownRight = std::numeric_limits<float>::quiet_NaN();
    if (rate >= 1)
        startTimer (1000 / rate);
    else
        stopTimer();
}

void ModulatableKnob::setModulated (bool isModulated)
{
    modulated = isModulated;
    if (modulated)
        startIndicatorTimer();
    else
        stopTimer();

    if (onModulationChanged)
        onModulationChanged();
}

void ModulatableKnob::updateModulated()
{
    if (modulationManager != nullptr)
        setModulated (modulationManager->isModulated (destination));
}

void ModulatableKnob::enterModulationEditMode (int source)
{
    editSource = source;
    editFlag = 1;
    repaint();
}

void ModulatableKnob::exitModulationEditMode()
{
    // no repaint: the curtains going up repaint the sections, knobs included
    editFlag = 0;
}

void ModulatableKnob::timerCallback()
{
    // Only when the live values moved: every repaint of a knob costs the
    // editor a whole OpenGL frame, so a modulated knob at rest (transport
    // stopped, curve held) must cost nothing. Whatever else the knob draws
    // repaints it where it changes.
    if (leftValue == nullptr || rightValue == nullptr)
        return;
    const auto left = leftValue->load (std::memory_order_relaxed);
    const auto right = rightValue->load (std::memory_order_relaxed);
    if (left == shownLeft && right == shownRight)
        return;
    shownLeft = left;
    shownRight = right;
    repaint();
}

void ModulatableKnob::updateColours()
{
    Knob::updateColours();
    menuLookAndFeel.updateColours();
    auto& theme = ColorThemeManager::getInstance();
    indicatorColour = theme.getColour ("Knobs", "Mod Indicator");
    secondIndicatorColour = theme.getColour ("Knobs", "Mod Indicator2");
}

void ModulatableKnob::resized()
{
    Knob::resized();
    // the step the editor draws at; the drag law scales with it
    guiSize = getLayout().getZoomStep();
}

//==============================================================================
double ModulatableKnob::dragDistance (int y) const
{
    // the pixel difference as a float, divided in double precision
    return (double) (float) (startY - y) / ((double) guiSize * pixelsPerAmountPerStep);
}

void ModulatableKnob::applyModulationDrag (int y)
{
    const auto amount = (float) ((double) startAmount + dragDistance (y));
    // amounts are not clamped: the depth ring stops at the range's ends, the stored amount does not
    modulationManager->setModulation (editSource, destination, amount);
    repaint();
}

void ModulatableKnob::mouseDown (const juce::MouseEvent& e)
{
    if (editFlag == 1 && modulationManager != nullptr)
    {
        // any button: the press writes the current amount, creating a missing assignment at 0
        startY = e.y;
        startAmount = modulationManager->getAmount (editSource, destination);
        applyModulationDrag (e.y);
        setModulated (true);
        return;
    }

    if (editFlag == 0 && e.mods.isRightButtonDown() && modulationManager != nullptr)
    {
        auto sources = modulationManager->getSources (destination);
        if (! sources.empty())
        {
            showModulationMenu (e, std::move (sources));
            return;
        }
    }

    Knob::mouseDown (e);
}

void ModulatableKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (editFlag == 1)
    {
        if (modulationManager != nullptr)
            applyModulationDrag (e.y);
        return;
    }
    Knob::mouseDrag (e);
}

void ModulatableKnob::mouseUp (const juce::MouseEvent& e)
{
    if (editFlag == 0)
    {
        Knob::mouseUp (e);
        return;
    }

    // the first drag that really moved a depth retires the curtains' hint for good
    if (std::abs (dragDistance (e.y)) > realDragAmount)
        MainConfig::getInstance().setWasModulated();

    // the release ends edit mode for every knob and section
    editor->exitModulationEditMode();
}

void ModulatableKnob::mouseExit (const juce::MouseEvent&)
{
    // the slider's own exit handling is not run: it would drop the value bubble
    if (onMouseExit)
        onMouseExit();
}

//==============================================================================
juce::PopupMenu ModulatableKnob::buildModulationMenu (const std::vector<int>& sources)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    const int n = (int) sources.size();
    for (int i = 0; i < n; ++i)
        menu.addItem (MenuIds::editBase + i, "Edit modulation " + juce::String (getModSourceName (sources[(size_t) i])));
    menu.addSeparator();
    for (int i = 0; i < n; ++i)
        menu.addItem (MenuIds::clearBase + i, "Clear modulation " + juce::String (getModSourceName (sources[(size_t) i])));
    if (n >= 2)
    {
        menu.addSeparator();
        menu.addItem (MenuIds::clearAll, "Clear all modulations");
    }
    return menu;
}

void ModulatableKnob::handleModulationMenuResult (int id, const std::vector<int>& sources)
{
    if (modulationManager == nullptr)
        return;

    const int n = (int) sources.size();
    if (id >= MenuIds::editBase && id < MenuIds::editBase + n)
    {
        editor->enterModulationEditMode (sources[(size_t) (id - MenuIds::editBase)]);
    }
    else if (id >= MenuIds::clearBase && id < MenuIds::clearBase + n)
    {
        modulationManager->removeModulation (sources[(size_t) (id - MenuIds::clearBase)], destination);
        // still modulated while other sources remain; asked of the manager, since the
        // list may have changed while the menu was open
        updateModulated();
    }
    else if (id == MenuIds::clearAll && n >= 2)
    {
        modulationManager->clearDestination (destination);
        setModulated (false);
    }
}

void ModulatableKnob::showModulationMenu (const juce::MouseEvent& e, std::vector<int> sources)
{
    const auto mouse = e.getScreenPosition();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 });

    // the knob may be gone (editor closed) before the answer comes
    Dialogs::getInstance().showMenu (buildModulationMenu (sources), options,
                                     [safe = juce::Component::SafePointer<ModulatableKnob> (this),
                                      sources] (int id)
                                     {
                                         if (safe != nullptr)
                                             safe->handleModulationMenuResult (id, sources);
                                     });
}

//==============================================================================
float ModulatableKnob::angleOf (double value)
{
    const auto rotary = getRotaryParameters();
    return rotary.startAngleRadians
         + (float) valueToProportionOfLength (value) * (rotary.endAngleRadians - rotary.startAngleRadians);
}

void ModulatableKnob::paint (juce::Graphics& g)
{
    drawGuides (g);
    drawModulation (g);
    drawStrip (g);
}

void ModulatableKnob::drawModulation (juce::Graphics& g)
{
    if (modulationManager == nullptr)
        return;

    const auto rotary = getRotaryParameters();
    const auto start = rotary.startAngleRadians, end = rotary.endAngleRadians;
    const auto centre = getKnobCentre();
    const auto knobSize = (float) getKnobSize();
    const auto a0 = angleOf (getValue());

    auto arc = [&] (float radius, float from, float to)
    {
        juce::Path p;
        p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        return p;
    };

    // depth ring: how far the edit source moves the knob, mirrored for a bipolar source
    if (editFlag == 1 && modulationManager->hasModulation (editSource, destination))
    {
        const auto span = modulationManager->getAmount (editSource, destination) * (end - start);
        const auto radius = (float) getWidth() * getRadiusRatio() * 1.225f;
        const juce::PathStrokeType stroke (0.03f * knobSize, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        const auto colour = editSource == ModSource::stereo ? secondIndicatorColour : indicatorColour;

        g.setColour (colour);
        g.strokePath (arc (radius, a0, juce::jlimit (start, end, a0 + span)), stroke);
        if (modulationManager->isBipolar (editSource))
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x66));
            g.strokePath (arc (radius, a0, juce::jlimit (start, end, a0 - span)), stroke);
        }
    }

    // live arcs: the values the audio engine uses now, left and right
    if (modulated && leftValue != nullptr && rightValue != nullptr)
    {
        const auto l = leftValue->load (std::memory_order_relaxed);
        const auto r = rightValue->load (std::memory_order_relaxed);
        if (l == r)
        {
            drawModulatedValueArc (g, indicatorColour, l);
            return;
        }

        // the arc nearer the knob's value goes on top
        const auto v = (float) getValue();
        if ((l > v) == (l > r))
        {
            drawModulatedValueArc (g, indicatorColour, l);
            drawModulatedValueArc (g, secondIndicatorColour, r);
        }
        else
        {
            drawModulatedValueArc (g, secondIndicatorColour, r);
            drawModulatedValueArc (g, indicatorColour, l);
        }
    }
}

void ModulatableKnob::drawModulatedValueArc (juce::Graphics& g, juce::Colour colour, float value)
{
    const auto knobSize = (float) getKnobSize();
    const auto centre = getKnobCentre();
    const auto radius = 0.32f * knobSize;
    const auto to = angleOf (juce::jlimit (getMinimum(), getMaximum(), (double) value));

    juce::Path p;
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, angleOf (getValue()), to, true);
    g.setColour (isDimmed() ? colour.withAlpha ((juce::uint8) 0x8C) : colour);
    g.strokePath (p, juce::PathStrokeType (0.023f * knobSize, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

} // namespace brlg
