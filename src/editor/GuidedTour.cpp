#include "GuidedTour.h"
#include "storage/MainConfig.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

GuidedTour::GuidedTour (QuillmarrowEditor* e) : editor (e)
{
    addAndMakeVisible (skipButton);
    skipButton.onClick = [this] { finish(); };
}

void GuidedTour::finish()
{
    reset();
    setVisible (false);
    MainConfig::getInstance().setTourTaken();
}

void GuidedTour::paint (juce::Graphics& g)
{
    g.fillAll (background.withAlpha ((juce::uint8) 0xE0));
}

void GuidedTour::resized()
{
    const auto area = getLocalBounds();
    skipButton.setBounds (area.withSizeKeepingCentre (area.getWidth() / 6, area.getHeight() / 16));
}

void GuidedTour::updateColours()
{
    background = ColorThemeManager::getInstance().getColour ("Main", "Background");
}

} // namespace brlg
