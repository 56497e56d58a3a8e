#pragma once

#include "editor/QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "support/FakeDialogs.h"
#include "support/MessagePump.h"
#include "support/UiTestKit.h"
#include <gtest/gtest.h>
#include <memory>

// An editor opened in process by its processor, as a host's createEditor
// does, at zoom step 8 over application data of the test's own, with the
// message boxes and menus stood in for.
class OpenEditorTest : public ::testing::Test
{
protected:
    brlg::QuillmarrowEditor& open()
    {
        editor.reset (processor.createEditor());
        drainMessages();
        return e();
    }

    brlg::QuillmarrowEditor& e() { return *static_cast<brlg::QuillmarrowEditor*> (editor.get()); }

    // the settings file as it is on disk now
    static std::unique_ptr<juce::XmlElement> settingsOnDisk()
    {
        return juce::parseXML (brlg::AppDataFolder::getSettingsFile());
    }

    static int settingOnDisk (const char* name)
    {
        const auto xml = settingsOnDisk();
        const auto* element = xml != nullptr ? xml->getChildByName (name) : nullptr;
        return element != nullptr ? element->getIntAttribute ("data", -1) : -1;
    }

    uitest::Zoom zoom { 8 };
    FakeDialogs dialogs;
    brlg::QuillmarrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
