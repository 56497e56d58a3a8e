#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brlg
{

// The look of the preset table's column headers: the column name in the
// embedded font at 0.7 of the header height, a sort triangle at the right.
// The header colours come from the table's owner. Message thread only.
class TableHeaderFeels : public juce::LookAndFeel_V4
{
public:
    TableHeaderFeels() = default;

    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableHeaderFeels)
};

} // namespace brlg
