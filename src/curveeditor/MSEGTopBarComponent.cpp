#include "MSEGTopBarComponent.h"
#include "editor/QuillmarrowEditor.h"
#include "engine/BrushMode.h"

namespace brlg
{

namespace
{
struct BrushButtonSpec
{
    int brush;
    const char* shape;   // images "button_" + shape + "_off_1" / "_on_1" / "_hover_1"
    const char* element; // layout element, in editor coordinates
};

// The square button's element is spelled without the underscore in the
// layout table.
const BrushButtonSpec brushButtons[MSEGTopBarComponent::numButtons] = {
    { BrushMode::square, "square_wave", "button_square_waveon_1" },
    { BrushMode::pulse, "pulse_wave", "button_pulse_wave_on_1" },
    { BrushMode::sawTooth, "saw_tooth_wave", "button_saw_tooth_wave_on_1" },
    { BrushMode::ramp, "ramp_wave", "button_ramp_wave_on_1" },
    { BrushMode::triangular, "triangular_wave", "button_triangular_wave_on_1" },
    { BrushMode::triangle, "triangle_wave", "button_triangle_wave_on_1" },
    { BrushMode::free, "free_wave", "button_free_wave_on_1" },
};

std::string image (const char* shape, const char* look) { return "button_" + std::string (shape) + "_" + look + "_1"; }
} // namespace

MSEGTopBarComponent::MSEGTopBarComponent (QuillmarrowEditor& e, juce::AudioProcessorValueTreeState& s, std::string)
    : CurtainComponent (e, s)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto& spec = brushButtons[i];
        buttons[i] = std::make_unique<BrushImgButton> (e.getLayout(), spec.brush, image (spec.shape, "off"),
                                                       image (spec.shape, "on"), image (spec.shape, "hover"));
        auto& button = *buttons[i];
        // exactly one is lit after any click; a click on the lit one leaves it lit
        button.setClickingTogglesState (true);
        button.setRadioGroupId (radioGroup);
        addAndMakeVisible (button);
        button.onClick = [this, &button] { buttonClicked (button); };
    }
    curtain.toFront (false);
}

MSEGTopBarComponent::~MSEGTopBarComponent()
{
    for (auto& button : buttons)
        button->onClick = nullptr;
}

void MSEGTopBarComponent::buttonClicked (BrushImgButton& button)
{
    if (button.getToggleState() && onBrushChanged)
        onBrushChanged (button.getBrushMode());
}

BrushImgButton* MSEGTopBarComponent::findButton (int code)
{
    for (auto& button : buttons)
        if (button->getBrushMode() == code)
            return button.get();
    return nullptr;
}

int MSEGTopBarComponent::getLitBrush() const
{
    for (const auto& button : buttons)
        if (button->getToggleState())
            return button->getBrushMode();
    return 0;
}

void MSEGTopBarComponent::selectBrush (int code)
{
    if (auto* button = findButton (code))
    {
        // the radio group puts the others out
        button->setToggleState (true, juce::dontSendNotification);
    }
    else
    {
        // A code without a button (a missing key reads as 0) paints as the
        // square brush does, but lighting the square button would claim a
        // choice the user never made.
        for (auto& b : buttons)
            b->setToggleState (false, juce::dontSendNotification);
    }

    if (onBrushChanged)
        onBrushChanged (code);
}

void MSEGTopBarComponent::resized()
{
    curtain.setBounds (getLocalBounds());
    const auto& layout = editor.getLayout();
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (getLocalArea (&editor, layout.getBounds (brushButtons[i].element)));

    findButton (BrushMode::free)->setToggleState (true, juce::dontSendNotification);
}

} // namespace brlg
