#pragma once

#include "editor/CurtainComponent.h"
#include "ui/controls/BrushImgButton.h"
#include <array>
#include <functional>
#include <string>

namespace brlg
{

// The bar above a curve editor: seven brush buttons in one radio group that
// choose point editing or one of the six shape brushes. A click reports the
// chosen brush to the owner (the curve panel), which sets it on the curve
// editor and stores it. Message thread only.
class MSEGTopBarComponent : public CurtainComponent
{
public:
    MSEGTopBarComponent (QuillmarrowEditor& editor, juce::AudioProcessorValueTreeState& state, std::string number);
    ~MSEGTopBarComponent() override;

    // the brush a click chose, or the one selectBrush was given; empty until the owner sets it
    std::function<void (int)> onBrushChanged;

    void paint (juce::Graphics&) override {}
    // Places the buttons and lights point editing without telling anyone: the
    // owner's refresh that follows every size change lights the stored brush.
    void resized() override;
    // the inherited curtain and colour hooks serve: the buttons are pictures

    // Lights the brush's button without a click (no button for a code the bar
    // does not know: all stay dark), then reports the brush in every case.
    void selectBrush (int code);

    // the lit brush, 0 while no button is lit
    int getLitBrush() const;
    // index 0 to 6 in the bar's order: square, pulse, saw tooth, ramp,
    // triangular, triangle, free
    BrushImgButton& getButton (int index) { return *buttons[(size_t) index]; }
    // the button of a brush code, null for a code without one
    BrushImgButton* findButton (int code);

    static constexpr int numButtons = 7;
    static constexpr int radioGroup = 420721;

private:
    void buttonClicked (BrushImgButton& button);

    std::array<std::unique_ptr<BrushImgButton>, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSEGTopBarComponent)
};

} // namespace brlg
