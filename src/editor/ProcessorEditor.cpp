// The processor's side of its editor: creating it and letting it pull the
// state after a load. Kept beside the editor so that the engine never
// includes the user interface.

#include "QuillmarrowEditor.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

juce::AudioProcessorEditor* QuillmarrowAudioProcessor::createEditor()
{
    auto* created = new QuillmarrowEditor (*this, parameters);

    // The editor's weak-reference record is made here, on the message thread,
    // so that a refresh posted from another thread only ever copies it.
    const juce::Component::SafePointer<QuillmarrowEditor> warm (created);
    {
        const std::lock_guard<std::mutex> hold (editorLock);
        editor.store (created);
    }

    created->refreshFromState();
    modulationManager.refresh();
    return created;
}

void QuillmarrowAudioProcessor::refreshEditorFromState()
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        if (auto* open = editor.load())
            open->refreshFromState();
        return;
    }

    // Off the message thread (a host restoring its state from a thread of its
    // own): the editor refreshes on the message thread, if it is still open then.
    juce::Component::SafePointer<QuillmarrowEditor> target;
    {
        const std::lock_guard<std::mutex> hold (editorLock);
        target = editor.load();
    }
    if (target == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    juce::MessageManager::callAsync ([target]
    {
        if (auto* open = target.getComponent())
            open->refreshFromState();
    });
}

} // namespace brlg
