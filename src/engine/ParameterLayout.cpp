/*
 * Builds the host-visible parameters in a fixed order: dry/wet and the global on/off, then seven
 * parameters for each of the two filter slots and seven for each of the four curves, 2 + 14 + 28 =
 * 44 in all, each id at version 1.
 */
#include "ParameterLayout.h"
#include "ParameterIds.h"

namespace brlg
{

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
                   float start, float end, float interval, float skew, float defaultValue)
    {
        // An interval of 0 keeps a range continuous; a skew below 1 gives more of the control's
        // travel to the low end.
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, name,
            juce::NormalisableRange<float> { start, end, interval, skew }, defaultValue));
    }

    void addOnOff (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (
            juce::ParameterID { id, 1 }, name, defaultValue,
            juce::AudioParameterBoolAttributes()
                .withStringFromValueFunction ([] (bool value, int) { return juce::String (value ? "On" : "Off"); })));
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    Layout layout;

    addFloat (layout, ids::dryWet, "DryWet", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    addOnOff (layout, ids::enabled, "Plugin Enabled", true);

    for (int n = 1; n <= 2; ++n)
    {
        // Names share a "FilterN " prefix. Frequency uses skew 0.25, so mid-travel maps to 20 +
        // 19980 x 0.5^4, about 1269.
        const auto name = "Filter" + juce::String (n) + " ";
        // slot 1 starts as a wide-open low pass, slot 2 as a wide-open high pass
        addFloat (layout, ids::filter (n, "_freq"), name + "Frequency", 20.0f, 20000.0f, 0.0f, 0.25f, n == 1 ? 20000.0f : 20.0f);
        addFloat (layout, ids::filter (n, "_formant"), name + "Formant", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        addFloat (layout, ids::filter (n, "_res"), name + "Resonance", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        addFloat (layout, ids::filter (n, "_drive"), name + "Drive", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        // Volume runs from -55 to +15 with 0 as the default; pan runs from -1 to 1, centred at 0.
        addFloat (layout, ids::filter (n, "_vol"), name + "Volume", -55.0f, 15.0f, 0.0f, 1.0f, 0.0f);
        addFloat (layout, ids::filter (n, "_pan"), name + "Pan", -1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        addOnOff (layout, ids::filter (n, "_enabled"), name + "Enabled", true);
    }

    for (int n = 1; n <= 4; ++n)
    {
        const auto name = "Curve " + juce::String (n) + " ";
        // Rate's skew of 0.15 crowds the travel near 0.01: mid-travel gives 0.01 + 49.99 x
        // 0.5^(1/0.15), about 0.5.
        addFloat (layout, ids::curve (n, "_rate"), name + "Rate", 0.01f, 50.0f, 0.0f, 0.15f, 1.0f);
        // Beat, Grid X and Grid Y step by 1, so they take only whole numbers (Beat 1 to 16,
        // default 7).
        addFloat (layout, ids::curve (n, "_beat"), name + "Beat", 1.0f, 16.0f, 1.0f, 1.0f, 7.0f);
        addFloat (layout, ids::curve (n, "_smooth"), name + "Smooth", 0.0f, 100.0f, 1.0f, 0.6f, 0.0f);
        addFloat (layout, ids::curve (n, "_grid_x"), name + "Grid X", 1.0f, 32.0f, 1.0f, 1.0f, 8.0f);
        addFloat (layout, ids::curve (n, "_grid_y"), name + "Grid Y", 1.0f, 24.0f, 1.0f, 1.0f, 4.0f);
        addFloat (layout, ids::curve (n, "_scale"), name + "Scale", 0.0f, 2.0f, 0.0f, 1.0f, 1.0f);
        addOnOff (layout, ids::curve (n, "_rand"), name + "Random", false);
    }

    return layout;
}

} // namespace brlg
