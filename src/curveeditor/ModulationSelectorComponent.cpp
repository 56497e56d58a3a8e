/*
 * Builds one tab of the modulation source column and keeps its drag handle, pictures and label in
 * step. The constructor makes a drag on the handle put the editor into modulation-edit mode for
 * this tab's source, and makes the handle's pointer entries and exits light the tab. The owner
 * stores the content area as fractions with setContentArea, then resized turns them into pixels
 * and splits them between handle and label. updateColours, called with the label text, sets the
 * label colours. paint draws the picture for the selected state and the label in the colour for
 * the selected and hovered states.
 */
#include "ModulationSelectorComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/ModulationCodes.h"
#include "engine/ModulationManager.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

namespace brlg
{

ModulationSelectorComponent::ModulationSelectorComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s,
                                                          std::string text, int src, std::string imageNotSelected,
                                                          std::string imageSelected)
    : CurtainComponent (e, s),
      dragHandle (e, src),
      notSelectedImageName (std::move (imageNotSelected)),
      selectedImageName (std::move (imageSelected)),
      source (src),
      label (std::move (text))
{
    // The handle reports its own source, and that is what the editor enters edit mode for.
    dragHandle.onStartDrag = [&e] (int handleSource) { e.enterModulationEditMode (handleSource); };
    addAndMakeVisible (dragHandle);
    // The tab stays lit while the pointer is over its handle: the handle's
    // entries and exits reach the tab too (its presses do not select).
    dragHandle.addMouseListener (this, false);
    // a lowered curtain covers the handle too
    curtain.toFront (false);
}

ModulationSelectorComponent::~ModulationSelectorComponent()
{
    // Drops the listener before the members, handle included, are destroyed, so the handle keeps
    // no pointer to a tab being torn down.
    dragHandle.removeMouseListener (this);
}

bool ModulationSelectorComponent::isStereoSource() const
{
    return source == ModSource::stereo;
}

void ModulationSelectorComponent::registerDragTrigger (ModulationManager* manager)
{
    dragHandle.registerWith (manager);
}

void ModulationSelectorComponent::updateColours (const std::string& text)
{
    // The curtain's colours go first, as every section's hook does.
    CurtainComponent::updateColours();
    dragHandle.updateColours (text);
    auto& theme = ColorThemeManager::getInstance();
    inactiveLabelColour = theme.getColour ("Buttons", "Selector Inactive");
    // The stereo tab's "S" looks up no curve colour, so its active colour is left as it was; a tab
    // labelled "2" reads "Points2" from the MSEG group.
    if (text != "S")
        activeLabelColour = theme.getColour ("MSEG", "Points" + text);
}

// Fractions of the tab's width and height; they only take effect at the next resized, as nothing
// is laid out or repainted here.
void ModulationSelectorComponent::setContentArea (float x0, float y0, float x1, float y1)
{
    contentX0 = x0;
    contentY0 = y0;
    contentX1 = x1;
    contentY1 = y1;
}

void ModulationSelectorComponent::setSelected (bool isSelected)
{
    selected = isSelected;
    repaint();
}

void ModulationSelectorComponent::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ModulationSelectorComponent::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ModulationSelectorComponent::mouseDown (const juce::MouseEvent& e)
{
    // a press on the handle starts edit mode, it does not select
    if (e.eventComponent != this)
        return;
    // The owner may not have installed the callback yet, so an empty one is skipped.
    if (onSelect)
        onSelect();
}

void ModulationSelectorComponent::resized()
{
    curtain.setBounds (getLocalBounds());
    // The pictures are fetched again at every resize, scaled for the current layout.
    notSelectedImage = editor.getLayout().getScaledImage (notSelectedImageName);
    selectedImage = editor.getLayout().getScaledImage (selectedImageName);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // With a 100 x 200 tab and fractions 0.1 to 0.9 across and 0.2 to 0.8 down, x is 10, y is 40,
    // width is 80 and height is 120.
    int x = juce::roundToInt (contentX0 * w);
    int y = juce::roundToInt (contentY0 * h);
    int width = juce::roundToInt ((contentX1 - contentX0) * w);
    int height = juce::roundToInt ((contentY1 - contentY0) * h);

    // about 5 % of the height comes off at the top and at the bottom
    const int margin = (int) ((float) height * -0.05f);
    // The margin is negative, so subtracting it moves the top down: for a height of 120 the margin
    // is -6, y grows by 6 and the height shrinks by 12 to 108.
    y -= margin;
    // Fractions given in reverse order would make a negative size, so it is held at zero.
    width = juce::jmax (width, 0);
    height = juce::jmax (height + 2 * margin, 0);

    if (isStereoSource())
    {
        dragHandle.setBounds (x, y, width, height);
        // On the stereo tab the content area is the handle's own rectangle.
        contentArea = { x, y, width, height };
        return;
    }

    // curve tabs: the handle in the lower half, the label above it
    const int half = juce::jmin ((int) ((float) height * 0.5f), height);
    // For a height of 108, half is 54: the handle fills the lower 54 pixels and the label gets the
    // upper 54. For an odd height of 107, the label gets the extra pixel.
    dragHandle.setBounds (x, y + height - half, width, half);
    contentArea = { x, y, width, height - half };
}

void ModulationSelectorComponent::paint (juce::Graphics& g)
{
    // The image is drawn at the origin without scaling. Before the first resized it is invalid and
    // nothing is drawn.
    const auto& image = selected ? selectedImage : notSelectedImage;
    if (image.isValid())
        g.drawImageAt (image, 0, 0);

    if (isStereoSource())
        return;

    g.setColour (getLabelColour());
    // The font is 30 % of the tab's height, so the label scales with the layout.
    g.setFont (getCustomFont().withHeight (0.3f * (float) getHeight()));
    g.drawText (juce::String::fromUTF8 (label.c_str()), contentArea, juce::Justification::centred, true);
}

} // namespace brlg
