#pragma once

#include "ui/theme/ColorThemeComponent.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace brlg
{

// The about box's content: the product's name, its version with the plug-in
// format, the commit the build came from and a link to the maker's web page,
// in bands scaled to the window's height. Reads its colours once, when it is
// built. Message thread only.
class AboutSection : public juce::Component, public ColorThemeComponent
{
public:
    // wrapperType: the processor's juce::AudioProcessor::WrapperType
    explicit AboutSection (int wrapperType);
    ~AboutSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateColours() override;

    // "Version 1.0.4" and the format's suffix (" VST3", " AU", " Standalone")
    juce::String getVersionLine() const;
    // "Git Commit: " and the commit fixed when the build was configured
    static juce::String getBuildLine();

    juce::HyperlinkButton& getMakerLink() { return makerLink; }

private:
    int wrapperType;
    // the framework's link look; no address of its own, as the click goes
    // through our opener
    juce::HyperlinkButton makerLink { "by TheBrasslodge", juce::URL() };
    juce::Colour background, text, border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutSection)
};

} // namespace brlg
