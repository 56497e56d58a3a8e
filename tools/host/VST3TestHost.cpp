/*
 * Wraps a VST3 instance hosted through JUCE for tests. load finds the bundle's first class,
 * creates it, attaches the scripted play head and prepares it; after that, process pushes blocks
 * and moves the play head on. getComponentState and setComponentState unwrap the raw component
 * chunk from, and wrap it into, the XML that JUCE's VST3 hosting stores.
 * setComponentStateFromWorker builds a preset stream instead. The free functions locate the bundle
 * and cut JUCE's private trailer off a chunk.
 */
#include "VST3TestHost.h"

namespace brlg::host
{

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, double rate, int size, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "the bundle announces no plug-in class";
        return nullptr;
    }

    std::unique_ptr<HostedPlugin> hosted (new HostedPlugin());
    hosted->desc = *types.getFirst();
    // On failure the error text comes from the format's own call, so no message is set here.
    hosted->plugin = format.createInstanceFromDescription (hosted->desc, rate, size, error);
    if (hosted->plugin == nullptr)
        return nullptr;

    hosted->plugin->enableAllBuses();
    hosted->plugin->setPlayHead (&hosted->playHead);
    hosted->prepare (rate, size);
    return hosted;
}

HostedPlugin::~HostedPlugin()
{
    if (plugin != nullptr)
    {
        plugin->releaseResources();
        // Cleared before reset, so the instance holds no pointer into this object while it is torn
        // down.
        plugin->setPlayHead (nullptr);
    }

    // The observer brackets only the instance's destruction, which comes after its resources are
    // released.
    auto& observer = releaseObserver();
    if (observer)
        observer (true);
    plugin.reset();
    if (observer)
        observer (false);
}

std::function<void (bool)>& HostedPlugin::releaseObserver()
{
    // A function-local static, so one observer is shared by every HostedPlugin in the process.
    static std::function<void (bool)> observer;
    return observer;
}

juce::Array<juce::AudioProcessorParameter*> HostedPlugin::ownParameters() const
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin->getParameters())
    {
        const auto name = p->getName (256);
        // Matching is by display name, so any plug-in parameter actually named Bypass or starting
        // with "MIDI CC " is dropped too.
        if (name == "Bypass" || name.startsWith ("MIDI CC "))
            continue;
        result.add (p);
    }
    return result;
}

juce::AudioProcessorParameter* HostedPlugin::parameter (const juce::String& name) const
{
    // A linear scan on every call; the first parameter with that exact name wins.
    for (auto* p : plugin->getParameters())
        if (p->getName (256) == name)
            return p;
    return nullptr;
}

bool HostedPlugin::setNormalised (const juce::String& name, float value)
{
    if (auto* p = parameter (name))
    {
        p->setValueNotifyingHost (value);
        return true;
    }
    return false;
}

void HostedPlugin::prepare (double rate, int size)
{
    sampleRate = rate;
    blockSize = size;
    playHead.sampleRate = rate;
    // Setting the details first makes the instance's getSampleRate and getBlockSize agree with
    // what prepareToPlay receives.
    plugin->setRateAndBufferSizeDetails (rate, size);
    plugin->prepareToPlay (rate, size);
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    plugin->processBlock (buffer, midi);
    // The play head moves after the block, so the block saw the position from before it; the rate
    // used is the prepared one, not one read from the buffer.
    playHead.advance (buffer.getNumSamples(), sampleRate);
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    process (buffer, midi);
}

juce::MemoryBlock HostedPlugin::getComponentState()
{
    juce::MemoryBlock wrapped;
    plugin->getStateInformation (wrapped);
    juce::MemoryBlock state;
    // The chunk sits base64-encoded in an IComponent element of a binary XML blob; if any step
    // finds nothing, the state stays empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), static_cast<int> (wrapped.getSize())))
        if (auto* component = xml->getChildByName ("IComponent"))
            state.fromBase64Encoding (component->getAllSubText());
    return state;
}

bool HostedPlugin::setComponentState (const juce::MemoryBlock& state)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (xml, wrapped);
    plugin->setStateInformation (wrapped.getData(), static_cast<int> (wrapped.getSize()));
    // This always returns true because setStateInformation reports nothing back; a refusal shows
    // only in the state read afterwards.
    return true;
}

bool HostedPlugin::setComponentStateFromWorker (const juce::MemoryBlock& state)
{
    struct Restore final : juce::ExtensionsVisitor
    {
        explicit Restore (const juce::MemoryBlock& s) : chunk (s) {}

        void visitVST3Client (const VST3Client& client) override
        {
            // The framework's own preset file of this instance starts with the
            // header the SDK asks for: "VST3", the format version and the
            // class id in 32 characters, then where its chunk list lies.
            constexpr size_t idEnd = 40, headerSize = 48;
            const auto own = client.getPreset();
            // A preset shorter than the header cannot supply the class id, and taken stays false.
            if (own.getSize() < headerSize)
                return;

            // that header, this chunk as the component's state, and a list with it alone
            juce::MemoryOutputStream preset;
            preset.write (own.getData(), idEnd);
            // The chunk-list offset: the chunk follows the 48-byte header, so for a 100-byte chunk
            // the list starts at 148.
            preset.writeInt64 ((juce::int64) (headerSize + chunk.getSize()));
            preset.write (chunk.getData(), chunk.getSize());
            preset.write ("List", 4);
            preset.writeInt (1);
            preset.write ("Comp", 4);
            // The single list entry gives the chunk's start at 48 and its size.
            preset.writeInt64 ((juce::int64) headerSize);
            preset.writeInt64 ((juce::int64) chunk.getSize());
            taken = client.setPreset (preset.getMemoryBlock());
        }

        const juce::MemoryBlock& chunk;
        bool taken = false;
    } restore (state);
    plugin->getExtensions (restore);

    auto* messageManager = juce::MessageManager::getInstance();
    // Waiting here on the message thread would deadlock, since a posted message runs only after
    // this call returns.
    if (messageManager->isThisTheMessageThread())
        return restore.taken;

    // The controller's request to read the parameters again was posted to
    // the message thread before this call: once a message posted now has
    // run, the host holds the values.
    auto caughtUp = std::make_shared<juce::WaitableEvent>();
    // A failed callAsync or a 10 s wait that runs out both give false; the shared_ptr keeps the
    // event alive if the wait gives up before the message runs.
    return juce::MessageManager::callAsync ([caughtUp] { caughtUp->signal(); }) && caughtUp->wait (10000)
        && restore.taken;
}

juce::File bundleUnderTest (const char* defaultPath)
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("QM_VST3_BUNDLE", {});
    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment);

    // the build passes the folder of the bundle's library followed by "/../.."
    juce::String path (defaultPath);
    juce::File file (path.upToLastOccurrenceOf ("/../..", false, false));
    // For example, "/b/X.vst3/Contents/x86_64-linux/../.." gives "/b/X.vst3"; a path without that
    // suffix is used as given.
    return path.endsWith ("/../..") ? file.getParentDirectory().getParentDirectory() : file;
}

juce::MemoryBlock stripPrivateData (const juce::MemoryBlock& state)
{
    static const juce::String magic ("JUCEPrivateData");
    const auto magicSize = static_cast<size_t> (magic.length());
    const auto size = state.getSize();
    // The state is too short to hold the magic and the two 64-bit fields, so it cannot carry a
    // trailer and is returned as is.
    if (size < magicSize + 2 * sizeof (juce::int64))
        return state;

    const auto* bytes = static_cast<const char*> (state.getData());
    if (juce::String (juce::CharPointer_UTF8 (bytes + size - magicSize), juce::CharPointer_UTF8 (bytes + size)) != magic)
        return state;

    juce::uint64 privateSize = 0;
    // The private size field sits just before the magic and is read in host byte order.
    std::memcpy (&privateSize, bytes + size - magicSize - sizeof (juce::uint64), sizeof (juce::uint64));
    const auto trailer = privateSize + magicSize + 2 * sizeof (juce::uint64);
    // For example, a 1000-byte state with a private size of 40 has a trailer of 40 + 15 + 16 = 71,
    // leaving 929 bytes.
    if (trailer > size)
        return state;
    return juce::MemoryBlock (bytes, size - trailer);
}

} // namespace brlg::host
