#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <functional>

namespace brlg
{

// Forwards property changes of a state-tree child ("misc", "filter") to a
// callback. Runs on the thread that set the property.
class TreeListenerNonParam : public juce::ValueTree::Listener
{
public:
    ~TreeListenerNonParam() override = default;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (callback)
            callback (tree, property);
    }

    std::function<void (juce::ValueTree& tree, const juce::Identifier& property)> callback;
};

} // namespace brlg
