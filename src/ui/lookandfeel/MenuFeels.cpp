/*
 * Paints popup menus with four theme colours that updateColours copies into members, and scales
 * item text and item sizes by the zoom step, read from the configuration on every item drawn or
 * measured. drawPopupMenuItem follows the framework's item layout (icon column, tick, submenu
 * arrow, text, shortcut) but sets the item text in the embedded font. getIdealPopupMenuItemSize
 * first works out the framework's ideal size and then multiplies both sides by the step factor.
 */
#include "MenuFeels.h"
#include "storage/MainConfig.h"
#include "ui/layout/CustomFont.h"
#include "ui/theme/ColorThemeManager.h"

#include <cmath>

namespace brlg
{

MenuFeels::MenuFeels() = default;

void MenuFeels::updateColours()
{
    auto& theme = ColorThemeManager::getInstance();
    itemText = theme.getColour ("Menu", "Text");
    highlightedItemText = theme.getColour ("Main", "Text");
    background = theme.getColour ("Menu", "Background");
    highlightedBackground = theme.getColour ("Menu", "Background Highlight");
}

float MenuFeels::getItemFontHeight (int zoomStep)
{
    // At step 8 this gives 8 x 3.3 x 0.7 = 18.48 px.
    return (float) zoomStep * 3.3f * 0.7f;
}

float MenuFeels::getIdealSizeFactor (int zoomStep)
{
    // evaluated left to right in single precision: 0.97999996 at step 8
    return (float) zoomStep * 0.25f * 0.7f * 0.7f;
}

void MenuFeels::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The border is drawn in the item text colour, on the menu's outermost pixel.
    g.fillAll (background);
    g.setColour (itemText);
    g.drawRect (0, 0, width, height, 1);
}

void MenuFeels::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                   bool isSeparator, bool isActive, bool isHighlighted,
                                   bool isTicked, bool hasSubMenu, const juce::String& text,
                                   const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                   const juce::Colour* /*textColour*/)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Drops the one-pixel line to about the vertical middle of the row, half its height less
        // half a pixel.
        r.removeFromTop (juce::roundToInt (((float) r.getHeight() * 0.5f) - 0.5f));
        // The separator colour comes from the framework's popup text colour id, not from the theme
        // colours set in updateColours.
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    const auto itemFont = getCustomFont().withHeight (getItemFontHeight (MainConfig::getInstance().getGuiSize()));

    // a disabled item never lights up
    auto colour = itemText;
    if (isHighlighted && isActive)
    {
        g.setColour (highlightedBackground);
        // Leaves one pixel free at each side, so the highlight does not paint over the border
        // drawn by drawPopupMenuBackground.
        g.fillRect (area.getX() + 1, area.getY(), juce::jmax (0, area.getWidth() - 2), juce::jmax (0, area.getHeight()));
        colour = highlightedItemText;
    }
    else if (! isActive)
    {
        colour = colour.withMultipliedAlpha (0.5f);
    }
    g.setColour (colour);

    // The framework's item layout, with the item text in our own font. The
    // framework's menu font, shrunk to the row, places the icon column and
    // draws the shortcut text.
    auto r = area.reduced (1);
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto frameworkFont = getPopupMenuFont();
    // Uses the same 1.3 row-to-font ratio as getIdealPopupMenuItemSize; capping the framework font
    // keeps its icon column and shortcut text inside the row.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;
    if (frameworkFont.getHeight() > maxFontHeight)
        frameworkFont.setHeight (maxFontHeight);

    // The icon column is as wide as the capped font height and is taken even when there is no icon
    // and no tick, so all item texts start at the same x.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the uncapped framework font's ascent, so in a short row it can
        // be larger than the capped font.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.setFont (itemFont);
    // With one line allowed, a text wider than what is left of the row is squeezed or cut to fit.
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = frameworkFont;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        // The shortcut is right-aligned over the same area as the item text, so a long item text
        // can run into it.
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void MenuFeels::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                           int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    float width = 0.0f, height = 0.0f;
    if (isSeparator)
    {
        width = 50.0f;
        // A separator is a tenth of the standard height by integer division (25 gives 2), or 10
        // when no standard height is given.
        height = (float) (standardMenuItemHeight >= 1 ? standardMenuItemHeight / 10 : 10);
    }
    else
    {
        auto font = getPopupMenuFont();
        int h = 0;
        if (standardMenuItemHeight < 1)
        {
            // With no usable standard height the row follows the framework font: a 10 px font
            // gives a 13 px row.
            h = juce::roundToInt (font.getHeight() * 1.3f);
        }
        else
        {
            if (font.getHeight() > (float) standardMenuItemHeight / 1.3f)
                font.setHeight ((float) standardMenuItemHeight / 1.3f);
            h = standardMenuItemHeight;
        }
        // The width is the text width rounded up, plus one row height on each side.
        width = (float) ((int) std::ceil (font.getStringWidthFloat (text)) + 2 * h);
        height = (float) h;
    }

    const auto f = getIdealSizeFactor (MainConfig::getInstance().getGuiSize());
    // Both sides are truncated after scaling: at step 8 (factor 0.97999996) a 100 x 20 item
    // becomes 97 x 19.
    idealWidth = (int) (width * f);
    idealHeight = (int) (height * f);
}

} // namespace brlg
