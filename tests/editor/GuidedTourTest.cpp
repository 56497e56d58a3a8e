#include "OpenEditor.h"
#include "storage/AppDataFolder.h"

using namespace brlg;

namespace
{
class GuidedTourTest : public OpenEditorTest
{
protected:
    GuidedTour& tour() { return e().getGuidedTour(); }

    std::vector<bool> visibleButtons()
    {
        return { tour().getNextButton().isVisible(), tour().getSkipButton().isVisible(), tour().getFinishButton().isVisible() };
    }
};
} // namespace

// A first editor shows the tour over everything; NEXT goes through the six
// slides (all different, all the editor's size at 300 %), the last one
// offering only FINISH TUTORIAL, which hides the tour and writes the flag.
TEST_F (GuidedTourTest, NextWalksTheSixSlidesAndFinishWritesTheFlag)
{
    open();
    ASSERT_TRUE (tour().isVisible());
    EXPECT_EQ (tour().getBounds(), e().getLocalBounds());
    EXPECT_EQ (e().getChildren().getLast(), &tour());

    std::vector<juce::Image> slides;
    for (int step = 0; step < GuidedTour::slideCount; ++step)
    {
        EXPECT_EQ (tour().getStep(), step);
        EXPECT_EQ (visibleButtons(), (std::vector<bool> { step < 5, step < 5, step == 5 })) << step;
        const auto& slide = tour().getSlide();
        ASSERT_TRUE (slide.isValid()) << step;
        EXPECT_EQ (slide.getBounds(), juce::Rectangle<int> (0, 0, 1728, 1152)) << step;
        for (const auto& earlier : slides)
            EXPECT_FALSE (uitest::samePixels (earlier, slide)) << step;
        slides.push_back (slide);
        if (step < 5)
            tour().getNextButton().triggerClick();
        drainMessages();
    }
    EXPECT_TRUE (tour().isVisible());
    EXPECT_EQ (settingOnDisk ("tour_taken"), 0);

    tour().getFinishButton().triggerClick();
    drainMessages();
    EXPECT_FALSE (tour().isVisible());
    EXPECT_EQ (tour().getStep(), 0);
    EXPECT_EQ (visibleButtons(), (std::vector<bool> { true, true, false }));
    EXPECT_EQ (settingOnDisk ("tour_taken"), 1);

    // the next editor opens without it
    editor.reset();
    EXPECT_FALSE (open().getGuidedTour().isVisible());
}

// SKIP TUTORIAL on any of the first five slides ends the tour the same way;
// stepping past the last slide finishes it too.
TEST_F (GuidedTourTest, SkipAndSteppingPastTheEndFinish)
{
    open();
    for (int i = 0; i < 3; ++i)
        tour().nextStep();
    tour().getSkipButton().triggerClick();
    drainMessages();
    EXPECT_FALSE (tour().isVisible());
    EXPECT_EQ (tour().getStep(), 0);
    EXPECT_EQ (settingOnDisk ("tour_taken"), 1);

    tour().setVisible (true);
    for (int i = 0; i < GuidedTour::slideCount; ++i)
        tour().nextStep();
    EXPECT_FALSE (tour().isVisible());
    EXPECT_EQ (tour().getStep(), 0);
}

// Only a shown tour holds its slide (the editor's size at 300 %): an editor
// whose tour was taken decodes none, and finishing lets the picture go.
TEST_F (GuidedTourTest, OnlyAShownTourHoldsItsSlide)
{
    open();
    ASSERT_TRUE (tour().getSlide().isValid());
    tour().getSkipButton().triggerClick();
    drainMessages();
    EXPECT_FALSE (tour().getSlide().isValid());

    editor.reset();
    open();
    ASSERT_FALSE (tour().isVisible());
    EXPECT_FALSE (tour().getSlide().isValid());
    tour().setVisible (true);
    EXPECT_EQ (tour().getSlide().getBounds(), juce::Rectangle<int> (0, 0, 1728, 1152));
}

// At every zoom the slide fills the editor and the buttons lie inside the top
// bar's strip: SKIP at the left, NEXT at the right, FINISH grown leftwards
// from NEXT.
TEST_F (GuidedTourTest, ButtonsLieInTheTopBarStripAtEveryZoom)
{
    open();
    // at 200 %: the strip 1152 x 72 less 108 at the sides and 14 above and below
    EXPECT_EQ (tour().getSkipButton().getBounds(), juce::Rectangle<int> (108, 14, 234, 44));
    EXPECT_EQ (tour().getNextButton().getBounds(), juce::Rectangle<int> (939, 14, 105, 44));
    EXPECT_EQ (tour().getFinishButton().getBounds(), juce::Rectangle<int> (802, 14, 242, 44));

    for (int step : { 4, 6, 8, 10, 12 })
    {
        e().setGuiScale (step);
        const auto strip = e().getTopBar().getBounds();
        EXPECT_EQ (tour().getBounds(), e().getLocalBounds()) << step;
        for (auto* b : { &tour().getSkipButton(), &tour().getNextButton(), &tour().getFinishButton() })
        {
            EXPECT_TRUE (strip.contains (b->getBounds())) << step << " " << b->getName();
            EXPECT_FALSE (b->getBounds().isEmpty()) << step;
        }
        EXPECT_LT (tour().getSkipButton().getRight(), tour().getFinishButton().getX()) << step;

        // nothing of the editor shows through the slide
        const auto image = e().createComponentSnapshot (e().getLocalBounds(), true);
        EXPECT_EQ (uitest::inkBounds (image), e().getLocalBounds()) << step;
        EXPECT_EQ (image.getPixelAt (0, image.getHeight() - 1).getAlpha(), 255) << step;
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1).getAlpha(), 255) << step;
    }
}
