#include "GuidedTour.h"
#include "QuillmarrowEditor.h"
#include "storage/MainConfig.h"
#include "storage/Resources.h"

namespace brlg
{

namespace
{
constexpr const char* slideResources[GuidedTour::slideCount] = {
    "slide1_png", "slide2_png", "slide3_png", "slide4_png", "slide5_png", "slide6_png",
};
} // namespace

GuidedTour::GuidedTour (QuillmarrowEditor* e) : editor (e)
{
    addAndMakeVisible (nextButton);
    addAndMakeVisible (skipButton);
    addChildComponent (finishButton);
    nextButton.onClick = [this] { nextStep(); };
    skipButton.onClick = [this] { finish(); };
    finishButton.onClick = [this] { finish(); };
    // the slide is decoded when the tour shows (visibilityChanged): most
    // editors never show it, and a slide is the editor's size at 300 %
}

GuidedTour::~GuidedTour() = default;

void GuidedTour::showButtonsForStep()
{
    const bool last = step == slideCount - 1;
    nextButton.setVisible (! last);
    skipButton.setVisible (! last);
    finishButton.setVisible (last);
}

void GuidedTour::reset()
{
    step = 0;
    showButtonsForStep();
    loadSlideImage();
    repaint();
}

void GuidedTour::nextStep()
{
    ++step;
    showButtonsForStep();
    loadSlideImage();
    if (step >= slideCount)
        finish();
    repaint();
}

void GuidedTour::finish()
{
    // hidden first, so that going back to the first slide decodes nothing
    setVisible (false);
    reset();
    // writes the settings file only the first time
    MainConfig::getInstance().setTourTaken();
}

void GuidedTour::visibilityChanged()
{
    // only a shown tour holds its slide
    if (isVisible())
        loadSlideImage();
    else
        slide = {};
}

void GuidedTour::loadSlideImage()
{
    if (! isVisible() || step < 0 || step >= slideCount)
        return;

    int size = 0;
    const char* data = getNamedResource (slideResources[step], size);
    // an image that does not decode is invalid and draws nothing
    slide = data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

void GuidedTour::paint (juce::Graphics& g)
{
    if (slide.isValid())
        g.drawImage (slide, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void GuidedTour::resized()
{
    // the buttons lie in the top bar's strip, clear of its ends
    auto r = getLocalArea (editor, editor->getLayout().getBounds ("TopBar"));
    const int h = r.getHeight();
    r.reduce ((int) (1.5f * (float) h), (int) (0.2f * (float) h));
    r.setSize (juce::jmax (0, r.getWidth()), juce::jmax (0, r.getHeight()));

    auto skip = r.removeFromLeft (juce::jmin ((int) (0.25f * (float) r.getWidth()), r.getWidth()));
    auto next = r.removeFromRight ((int) (0.15f * (float) r.getWidth()));
    auto finishArea = next.withLeft ((int) ((float) next.getX() - 1.3f * (float) next.getWidth()));

    skipButton.setBounds (skip);
    nextButton.setBounds (next);
    finishButton.setBounds (finishArea);
}

void GuidedTour::updateColours()
{
    nextButton.updateColours();
    skipButton.updateColours();
    finishButton.updateColours();
}

} // namespace brlg
