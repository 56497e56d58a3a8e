/*
 * Lays out and draws the about box in horizontal bands sized as shares of the component's height.
 * resized and paint take the top bands in the same order through takeBand: name, gap, then link.
 * The link button then sits exactly where paint leaves room for it, while the build and version
 * lines stack up from the bottom. The version line joins the stored version text with a suffix for
 * the plug-in format. updateColours, which the constructor calls, reads the theme and tints the
 * link. A click opens the maker's page through DesktopOpener rather than through the button's own
 * URL.
 */
#include "AboutSection.h"
#include "DesktopOpener.h"
#include "storage/StateDocument.h"
#include "ui/theme/ColorThemeManager.h"

// The build system passes the commit it found when it was configured.
#ifndef QM_GIT_COMMIT
 #define QM_GIT_COMMIT "unknown"
#endif

namespace brlg
{

namespace
{
// Each band takes its share of the height, but never more than is left.
int takeBand (int& remaining, float share, int height)
{
    // At a height of 300 the shares give bands of 60, 30 and 30 from the top, then 21 and 30 from
    // the bottom.
    const int band = juce::jmin ((int) (share * (float) height), remaining);
    remaining -= band;
    return band;
}
} // namespace

AboutSection::AboutSection (int wrapper) : wrapperType (wrapper)
{
    addAndMakeVisible (makerLink);
    // The button holds an empty URL, so this handler alone opens the page, and its result is not
    // checked.
    makerLink.onClick = [] { DesktopOpener::openWebPage (makerWebPage); };
    updateColours();
}

AboutSection::~AboutSection() = default;

juce::String AboutSection::getVersionLine() const
{
    juce::String suffix;
    // Any other wrapper type gets no suffix.
    switch (wrapperType)
    {
        case juce::AudioProcessor::wrapperType_VST3: suffix = " VST3"; break;
        case juce::AudioProcessor::wrapperType_AudioUnit: suffix = " AU"; break;
        case juce::AudioProcessor::wrapperType_Standalone: suffix = " Standalone"; break;
        default: break;
    }
    return "Version " + StateDocument::getVersionText() + suffix;
}

juce::String AboutSection::getBuildLine()
{
    return juce::String ("Git Commit: ") + QM_GIT_COMMIT;
}

void AboutSection::resized()
{
    const int h = getHeight();
    int remaining = h;
    const int nameBand = takeBand (remaining, 0.2f, h);
    const int gapBand = takeBand (remaining, 0.1f, h);
    const int linkBand = takeBand (remaining, 0.1f, h);

    makerLink.setFont (juce::Font ((float) h * 0.06f), true, juce::Justification::centred);
    // The top is the name and gap bands added together, the same place paint leaves free.
    makerLink.setBounds (0, nameBand + gapBand, getWidth(), linkBand);
}

void AboutSection::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (background);
    g.setColour (border);
    g.drawRect (getLocalBounds(), 1);
    g.setColour (text);

    int remaining = h;
    const int nameBand = takeBand (remaining, 0.2f, h);
    // The gap and link bands are taken only to keep the same sequence as resized; the button draws
    // the link itself.
    takeBand (remaining, 0.1f, h);
    takeBand (remaining, 0.1f, h);
    // the build and version lines stack up from the bottom edge
    const int buildBand = takeBand (remaining, 0.07f, h);
    const int versionBand = takeBand (remaining, 0.1f, h);

    g.setFont (juce::Font ((float) h * 0.1f));
    g.drawText ("Quill Marrow", 0, 0, w, nameBand, juce::Justification::centred, true);

    g.setFont (juce::Font ((float) h * 0.07f * 0.6f));
    // The font is 4.2 % of the height, 12.6 pixels at a height of 300.
    g.drawText (getBuildLine(), 0, h - buildBand, w, buildBand, juce::Justification::centred, true);

    g.setFont (juce::Font ((float) h * 0.06f));
    // The version sits directly above the build line: at a height of 300 it spans from 249 to 279,
    // and the build line from 279 to 300.
    g.drawText (getVersionLine(), 0, h - buildBand - versionBand, w, versionBand, juce::Justification::centred, true);
}

void AboutSection::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    background = theme.getColour ("Main", "Background");
    text = theme.getColour ("Main", "Text");
    border = theme.getColour ("Main", "Borders");

    // the link stands apart from the text by a twentieth of a turn in hue
    makerLink.setColour (juce::HyperlinkButton::textColourId, text.withRotatedHue (0.05f));
    // The link's colour lives on the button; the repaint shows the other three.
    repaint();
}

} // namespace brlg
