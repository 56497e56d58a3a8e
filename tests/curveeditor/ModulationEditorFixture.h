#pragma once

#include "curveeditor/DragDropTrigger.h"
#include "curveeditor/ModulatableKnob.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/MainConfig.h"
#include "storage/TempAppDataFolder.h"
#include "support/FakeDialogs.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <memory>

// A real processor with its editor opened in process, as a host's
// createEditor does, over application data of the test's own (the settings
// are read on the first opening) and with menus answered by a stand-in.
// The knobs and handles under test are the editor's own, registered as in
// use, so edit mode, refreshes and the repaint list all take their real road.
class ModulationEditorTest : public ::testing::Test
{
protected:
    ModulationEditorTest()
    {
        editorHolder.reset (processor.createEditor());
        editor = static_cast<brlg::QuillmarrowEditor*> (editorHolder.get());
    }

    // the first registered knob of the destination
    brlg::ModulatableKnob& knob (int destination)
    {
        for (auto* k : editor->getKnobRegistry().getKnobs())
            if (k->getDestination() == destination)
                return *k;
        throw std::logic_error ("no knob for the destination");
    }

    // the handle of a source: Curve 1 to 4 or Stereo
    brlg::DragDropTrigger& handle (int source)
    {
        auto& section = editor->getModulationSection();
        return source == brlg::ModSource::stereo ? section.getStereoSelector().getDragTrigger()
                                                 : section.getCurveSelector (source / brlg::ModSource::curve1 - 1).getDragTrigger();
    }

    brlg::ModulationManager& manager() { return processor.modulationManager; }
    nlohmann::json modulations() { return manager().getModulations(); }

    static nlohmann::json entry (int source, int destination, float amount)
    {
        return { { "src", source }, { "dst", destination }, { "amount", amount } };
    }

    bool anyKnobInEditMode()
    {
        for (auto* k : editor->getKnobRegistry().getKnobs())
            if (k->isInModulationEditMode())
                return true;
        return false;
    }

    // the editor closes, as when the host shuts its window
    void closeEditor() { editorHolder.reset(); editor = nullptr; }

    juce::File settingsFile() const { return appData.getFolder().getChildFile ("configuration.conf"); }

    static const inline juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

    TempAppDataFolder appData;
    FakeDialogs dialogs;
    brlg::QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    brlg::QuillmarrowEditor* editor = nullptr;
};
