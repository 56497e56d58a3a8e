#pragma once

#include "Curtain.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace brlg
{

class QuillmarrowEditor;

// The base of every editor section that takes part in modulation assignment:
// it owns one curtain over the whole section. In modulation-edit mode the
// editor lowers every section's curtain; each section keeps what must stay
// usable (its modulatable knobs) in front of it, and a click on the curtain
// ends the mode. Message thread only.
class CurtainComponent : public juce::Component, public ColorThemeComponent
{
public:
    CurtainComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state);
    ~CurtainComponent() override = default;

    // the curtain covers the whole section; derived sections that lay
    // themselves out do the same
    void resized() override;

    virtual void showCurtain();
    virtual void hideCurtain();

    void setCurtainText (const std::string& text);

    // the curtain's colours; derived sections call this first in their own hook
    void updateColours() override;

    bool isCurtainShown() const { return curtain.isVisible(); }
    Curtain& getCurtain() { return curtain; }

protected:
    QuillmarrowEditor& editor;
    juce::AudioProcessorValueTreeState& state;
    Curtain curtain;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurtainComponent)
};

} // namespace brlg
