#pragma once

#include "ui/theme/ColorThemeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// The look of the preset search box: no background and no outline (also when
// focused), only a magnifier glyph at the right end. Owned by the preset
// browser, which reads its colour. Message thread only.
class SearchEditorLAF : public juce::LookAndFeel_V4,
                        public ColorThemeComponent
{
public:
    SearchEditorLAF() = default;

    // glyph colour := "Main"/"Text"; transparent until then
    void updateColours() override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

private:
    juce::Colour glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchEditorLAF)
};

} // namespace brlg
