// The processor's side of the state document: writer, reader and the two host
// chunk hooks. They live here, with the file formats, so that the engine's own
// sources stay free of them.
#include "Dialogs.h"
#include "StateDocument.h"
#include "engine/QuillmarrowAudioProcessor.h"

namespace brlg
{

using json = nlohmann::json;

void QuillmarrowAudioProcessor::stateToJson (json& target)
{
    const std::lock_guard<std::recursive_mutex> hold (stateGuard->lock);

    target = json::object();

    const auto version = StateDocument::getVersion();
    target["version"] = { { "major", version.major },
                          { "minor", version.minor },
                          { "patch", version.patch },
                          { "preset_version", StateDocument::presetVersion } };

    // The copy flushes every parameter's current value into the tree first;
    // the live tree only catches up on a timer, so right after automation or
    // a load it would still hold older values.
    const auto state = parameters.copyState();

    // Every child of two properties whose second holds a floating-point value
    // counts as a parameter (id, value). The "filter" child passes too once its
    // types hold such values; its stray entry is kept, factory presets have it
    // and no parameter answers to it.
    auto& audio = target["audio_params"] = json::object();
    for (const auto& child : state)
    {
        if (child.getNumProperties() != 2)
            continue;
        const auto& value = child.getProperty (child.getPropertyName (1));
        if (value.isDouble())
            audio[child.getProperty (child.getPropertyName (0)).toString().toStdString()] = (double) value;
    }

    auto& nonAudio = target["non_audio"] = json::object();
    for (const auto* name : StateDocument::sectionNames)
    {
        const auto child = state.getChildWithName (name);
        if (! child.isValid())
            continue;

        const bool isText = juce::String (name).contains ("string");
        auto& section = nonAudio[name] = json::object();
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto key = child.getPropertyName (i).toString().toStdString();
            const auto& value = child.getProperty (child.getPropertyName (i));
            if (isText)
                section[key] = value.toString().toStdString();
            else
                section[key] = (double) (float) (double) value;
        }
    }

    // the document carries the time of writing; the tree keeps its own date
    nonAudio["string"]["preset_date"] = getCurrentDateString().toStdString();

    target["modulation"] = modulationManager.getModulations();

    auto& curves = target["mseg_data"] = json::array();
    for (auto& model : curveModels)
    {
        json curve;
        model.toJson (curve);
        curves.push_back (std::move (curve));
    }
}

void QuillmarrowAudioProcessor::loadStateFromJson (const json& document)
{
    try
    {
        const auto version = StateDocument::readPresetVersion (document);
        if (! version.has_value())
            return;

        // A newer format may be laid out differently: it is refused before
        // anything else is looked at.
        if (*version > StateDocument::presetVersion)
        {
            Dialogs::getInstance().showWarning ("Unsupported Version!",
                                                StateDocument::makeUnsupportedVersionMessage (document),
                                                "Ok");
            return;
        }

        // all or nothing: a damaged document never half-loads
        if (! StateDocument::canApply (document, *this))
            return;

        const auto ticket = stateGuard->latestLoad.fetch_add (1, std::memory_order_acq_rel) + 1;

        // Property listeners, the modulation list and the editor belong to
        // the message thread, so the document is applied there. On Linux the
        // framework's wrapper runs that thread on a thread of its own until
        // an editor opens, so every host call arrives off it then; with an
        // editor open it is the host's own message thread.
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        {
            const std::lock_guard<std::recursive_mutex> hold (stateGuard->lock);
            applyStateDocument (document);
            return;
        }

        // A host's own thread: the document is in force when this call
        // returns, so the host reads the loaded values at once, and the
        // framework's wrapper, still inside the host's setState meanwhile,
        // forwards none of its parameter changes as an edit. A host may
        // however hold its message thread until this call returns (the
        // framework's own hosting locks it around setState): then the wait
        // ends after messageThreadWaitMs and the load lands as soon as the
        // message thread runs again, instead of both threads waiting forever.
        struct PendingLoad
        {
            nlohmann::json document;
            juce::uint64 ticket;
            juce::WaitableEvent applied;
        };
        auto pending = std::make_shared<PendingLoad>();
        pending->document = document;
        pending->ticket = ticket;
        const bool posted = juce::MessageManager::callAsync ([guard = stateGuard, pending]
        {
            {
                const std::lock_guard<std::recursive_mutex> hold (guard->lock);
                if (guard->owner != nullptr && guard->latestLoad.load (std::memory_order_acquire) == pending->ticket)
                {
                    try
                    {
                        guard->owner->applyStateDocument (pending->document);
                    }
                    catch (const std::exception&)
                    {
                    }
                }
            }
            pending->applied.signal();
        });
        if (posted)
        {
            pending->applied.wait (messageThreadWaitMs);
            return;
        }

        // the message thread is shutting down: nothing else applies it
        const std::lock_guard<std::recursive_mutex> hold (stateGuard->lock);
        applyStateDocument (document);
    }
    catch (const std::exception&)
    {
        // checked above; nothing may reach the host or the caller's UI code
    }
}

void QuillmarrowAudioProcessor::applyStateDocument (const json& document)
{
    // Parameters: snapped into their range and steps, then set as the host
    // would see an edit. Keys that name no parameter are skipped.
    const auto& params = document.at ("audio_params");
    for (auto it = params.begin(); it != params.end(); ++it)
    {
        if (it.key().empty())
            continue;
        auto* parameter = parameters.getParameter (juce::String::fromUTF8 (it.key().data(), (int) it.key().size()));
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const float plain = range.snapToLegalValue ((float) it.value().get<double>());
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // Properties the children already have; their listeners run right here.
    const auto& nonAudio = document.at ("non_audio");
    for (const auto* name : StateDocument::sectionNames)
    {
        const auto section = nonAudio.find (name);
        if (section == nonAudio.end())
            continue;

        auto tree = StateDocument::findSection (*this, name);
        const bool isText = juce::String (name).contains ("string");
        for (auto it = section->begin(); it != section->end(); ++it)
        {
            const int index = StateDocument::findProperty (tree, it.key());
            if (index < 0)
                continue;

            const auto property = tree.getPropertyName (index);
            if (isText)
            {
                const auto& text = it.value().get_ref<const std::string&>();
                tree.setProperty (property, juce::String::fromUTF8 (text.data(), (int) text.size()), nullptr);
            }
            else
            {
                tree.setProperty (property, it.value().get<double>(), nullptr);
            }
        }
    }

    const auto& curves = document.at ("mseg_data");
    for (size_t i = 0; i < 4; ++i)
    {
        curveModels[i].fromJson (curves[i]);
        curveEngines[i].syncStereoPhase();
    }

    modulationManager.fromJson (document.at ("modulation"));

    refreshEditorAfterLoad();

    // the filters start the new sound from silence (taken by the next block)
    reset();
}

void QuillmarrowAudioProcessor::refreshEditorAfterLoad()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        refreshEditorFromState();
        return;
    }

    // The editor is the message thread's: it pulls the loaded state there,
    // after this load has returned.
    juce::MessageManager::callAsync ([guard = stateGuard]
    {
        const std::lock_guard<std::recursive_mutex> hold (guard->lock);
        if (guard->owner != nullptr)
            guard->owner->refreshEditorFromState();
    });
}

void QuillmarrowAudioProcessor::closeStateGuard()
{
    const std::lock_guard<std::recursive_mutex> hold (stateGuard->lock);
    stateGuard->owner = nullptr;
}

void QuillmarrowAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    try
    {
        json document;
        stateToJson (document);
        const auto bytes = StateDocument::encodeBson (document);
        destData.replaceAll (bytes.data(), bytes.size());
    }
    catch (const std::exception&)
    {
        // nothing escapes into the host; it keeps whatever it passed in
    }
}

void QuillmarrowAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    try
    {
        if (const auto document = StateDocument::decodeBson (data, (size_t) sizeInBytes))
            loadStateFromJson (*document);
    }
    catch (const std::exception&)
    {
    }
}

} // namespace brlg
