/*
 * Keeps the user's modulation assignments as a JSON array of objects with "src", "dst" and
 * "amount" members, and mirrors each edit into the matrix. Edits hold listLock only while they
 * change the array, then update the matrix, then call refresh, which switches each registered
 * engine on or off and repaints the registered components. Queries walk the array without the
 * lock. fromJson checks each document entry with the helpers below before adding it through
 * addModulation. A listener on the "misc" tree sets the per-curve polarity flags that isBipolar
 * reads.
 */
#include "ModulationManager.h"
#include "EngineCodes.h"
#include "ModulationCodes.h"
#include "ParameterIds.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <cmath>
#include <limits>

namespace brlg
{

namespace
{
const char* const srcKey = "src";
const char* const dstKey = "dst";
const char* const amountKey = "amount";

// Raises the JSON library's own type error, so that a bad entry in a
// document is reported the same way as every other malformed value.
[[noreturn]] void throwTypeError (const std::string& what)
{
#if NLOHMANN_JSON_VERSION_MAJOR > 3 || (NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR >= 11)
    // The create signature depends on the library version: from 3.11 it takes a context pointer,
    // in 3.10 a json value, and before that no context at all. 302 is the library's id for a value
    // of the wrong type.
    throw nlohmann::json::type_error::create (302, what, nullptr);
#elif NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR == 10
    throw nlohmann::json::type_error::create (302, what, nlohmann::json());
#else
    throw nlohmann::json::type_error::create (302, what);
#endif
}

// A missing member reads as null and so fails like any other non-number.
const nlohmann::json& member (const nlohmann::json& object, const char* key)
{
    // A default-constructed json is null. Being static, it stays valid after the function returns,
    // and its is_number() is false.
    static const nlohmann::json missing;
    const auto it = object.find (key);
    return it != object.end() ? *it : missing;
}

// Accepts any JSON number that fits in an int. A float is truncated toward zero, so 100.7 gives
// 100 and -0.5 gives 0. NaN, infinities and out-of-range floats are refused.
int readCode (const nlohmann::json& object, const char* key)
{
    const auto& value = member (object, key);
    if (! value.is_number())
        throwTypeError (std::string ("modulation \"") + key + "\" must be number, but is " + value.type_name());

    if (value.is_number_float())
    {
        const double d = value.get<double>();
        if (! std::isfinite (d) || d < (double) std::numeric_limits<int>::min() || d > (double) std::numeric_limits<int>::max())
            throwTypeError (std::string ("modulation \"") + key + "\" is not a valid integer");
        return static_cast<int> (d);
    }

    // An unsigned value such as 3000000000 would not fit in get<int>, so anything above INT_MAX is
    // refused.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > (std::uint64_t) std::numeric_limits<int>::max())
        throwTypeError (std::string ("modulation \"") + key + "\" is not a valid integer");
    // A signed 64-bit value is checked against both int bounds, so the final get<int> never
    // narrows.
    if (value.is_number_integer() && ! value.is_number_unsigned())
    {
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throwTypeError (std::string ("modulation \"") + key + "\" is not a valid integer");
    }
    return value.get<int>();
}

float readAmount (const nlohmann::json& object)
{
    const auto& value = member (object, amountKey);
    if (! value.is_number())
        throwTypeError (std::string ("modulation \"amount\" must be number, but is ") + value.type_name());

    // Amounts are single precision everywhere behind the list. A value that is
    // not finite (possible in a binary chunk, or out of float range) would
    // reach the destination buffers as NaN or inf, so it is refused like a
    // value of the wrong type.
    const auto amount = static_cast<float> (value.get<double>());
    if (! std::isfinite (amount))
        throwTypeError ("modulation \"amount\" must be a finite number");
    return amount;
}

// Does no checks of its own. It relies on every entry having been written by addModulation, which
// always stores both codes as integers.
int codeOf (const nlohmann::json& entry, const char* key)
{
    return entry[key].get<int>();
}

// Curve n's polarity key ("mseg1_bi" to "mseg4_bi"), or 0 for any other key.
int curveOfPolarityKey (const juce::Identifier& property)
{
    // Returns n counted from 1; polarityChanged subtracts one to index bipolar.
    for (int n = 1; n <= 4; ++n)
        if (property.toString() == ids::curve (n, "_bi"))
            return n;
    return 0;
}
} // namespace

ModulationManager::ModulationManager (ModulationMatrix& m)
    : matrix (&m)
{
}

ModulationManager::~ModulationManager()
{
    // Leaves the tree before the callback is dropped, so the tree keeps no pointer to a listener
    // that is going away.
    polarityTree.removeListener (&polarityListener);
    polarityListener.callback = nullptr;
}

void ModulationManager::attachPolarityListener (juce::ValueTree& miscTree)
{
    // Leaves the previously attached tree first, so only the latest tree reports to this manager.
    polarityTree.removeListener (&polarityListener);
    polarityTree = miscTree;
    polarityTree.addListener (&polarityListener);
    polarityListener.callback = [this] (juce::ValueTree& tree, const juce::Identifier& property)
    {
        polarityChanged (tree, property);
    };

    // a tree that already carries polarities (a restored state) sets the flags now
    for (int n = 1; n <= 4; ++n)
    {
        const juce::Identifier key (ids::curve (n, "_bi"));
        // Only keys that are present are read; a curve without the key keeps its current flag.
        if (polarityTree.hasProperty (key))
            polarityChanged (polarityTree, key);
    }
}

// The pointer is stored, not owned, and refresh calls into every registered engine.
void ModulationManager::registerEngine (MSEGEngine* engine)
{
    engines.push_back (engine);
}

void ModulationManager::addRepaintComponent (juce::Component* component)
{
    repaintComponents.push_back (component);
}

void ModulationManager::clearRepaintComponents()
{
    repaintComponents.clear();
}

// Returns every match in list order, duplicates included.
std::vector<int> ModulationManager::getDestinations (int source) const
{
    std::vector<int> result;
    for (const auto& entry : modulations)
        if (codeOf (entry, srcKey) == source)
            result.push_back (codeOf (entry, dstKey));
    return result;
}

std::vector<int> ModulationManager::getSources (int destination) const
{
    std::vector<int> result;
    for (const auto& entry : modulations)
        if (codeOf (entry, dstKey) == destination)
            result.push_back (codeOf (entry, srcKey));
    return result;
}

bool ModulationManager::isModulated (int destination) const
{
    for (const auto& entry : modulations)
        if (codeOf (entry, dstKey) == destination)
            return true;
    return false;
}

bool ModulationManager::isSourceUsed (int source) const
{
    for (const auto& entry : modulations)
        if (codeOf (entry, srcKey) == source)
            return true;
    return false;
}

bool ModulationManager::hasModulation (int source, int destination) const
{
    for (const auto& entry : modulations)
        if (codeOf (entry, srcKey) == source && codeOf (entry, dstKey) == destination)
            return true;
    return false;
}

float ModulationManager::getAmount (int source, int destination) const
{
    for (const auto& entry : modulations)
        if (codeOf (entry, srcKey) == source && codeOf (entry, dstKey) == destination)
            return entry[amountKey].get<float>();
    return 0.0f;
}

bool ModulationManager::isBipolar (int source) const
{
    switch (source)
    {
        case ModSource::curve1: return bipolar[0].load (std::memory_order_relaxed);
        case ModSource::curve2: return bipolar[1].load (std::memory_order_relaxed);
        case ModSource::curve3: return bipolar[2].load (std::memory_order_relaxed);
        case ModSource::curve4: return bipolar[3].load (std::memory_order_relaxed);
        // the stereo source only ever pushes the right channel up
        case ModSource::stereo: return false;
        // Any other code, ModSource::none included, counts as bipolar.
        default: return true;
    }
}

// Nothing checks for duplicates here; setModulation is the path that updates an existing pair
// instead. A NaN amount is stored as 0.
void ModulationManager::addModulation (int source, int destination, float amount)
{
    // the list must stay writable as a document and the audio free of NaN
    if (! std::isfinite (amount))
        amount = 0.0f;

    {
        const juce::ScopedLock sl (listLock);
        modulations.push_back ({ { srcKey, source }, { dstKey, destination }, { amountKey, amount } });
    }
    // The matrix is updated after the lock is released, so a copy taken in between can already
    // hold the entry while the matrix does not yet.
    matrix->addConnection (source, destination, amount);
    refresh();
}

void ModulationManager::updateAmount (int source, int destination, float amount)
{
    if (! std::isfinite (amount))
        amount = 0.0f;

    // The walk reads the list unlocked; the lock covers only the write that a concurrent
    // getModulations copy could overlap.
    for (auto& entry : modulations)
    {
        if (codeOf (entry, srcKey) == source && codeOf (entry, dstKey) == destination)
        {
            {
                const juce::ScopedLock sl (listLock);
                entry[amountKey] = amount;
            }
            // There is no refresh here, because the set of used sources does not change. A pair
            // that is not in the list is ignored.
            matrix->setAmount (source, destination, amount);
            return;
        }
    }
}

void ModulationManager::setModulation (int source, int destination, float amount)
{
    if (hasModulation (source, destination))
        updateAmount (source, destination, amount);
    else
        addModulation (source, destination, amount);
}

void ModulationManager::removeModulation (int source, int destination)
{
    for (size_t i = 0; i < modulations.size(); ++i)
    {
        const auto& entry = modulations[i];
        if (codeOf (entry, srcKey) == source && codeOf (entry, dstKey) == destination)
        {
            {
                const juce::ScopedLock sl (listLock);
                // Only the first matching entry is removed, and the loop returns at once because
                // the erase has shifted the indices.
                modulations.erase (i);
            }
            matrix->removeConnection (source, destination);
            refresh();
            return;
        }
    }
}

void ModulationManager::clearSource (int source)
{
    // getDestinations returns a copy, so removing while walking it is safe
    for (const int destination : getDestinations (source))
        removeModulation (source, destination);
    // Each removal already refreshes; this call still repaints when the source had no
    // destinations.
    refresh();
}

void ModulationManager::clearDestination (int destination)
{
    for (const int source : getSources (destination))
        removeModulation (source, destination);
    refresh();
}

void ModulationManager::fromJson (const nlohmann::json& list)
{
    {
        const juce::ScopedLock sl (listLock);
        // The list and the matrix are emptied before anything is checked, so a document that fails
        // keeps only the entries that came before the bad one.
        modulations = nlohmann::json::array();
    }
    matrix->clearConnections();

    try
    {
        // A null list is treated as empty, because iterating over null yields nothing.
        if (! list.is_null() && ! list.is_array())
            throwTypeError (std::string ("modulation list must be array, but is ") + list.type_name());

        for (const auto& element : list)
        {
            if (! element.is_object())
                throwTypeError (std::string ("modulation entry must be object, but is ") + element.type_name());

            // Reads the amount first, then dst, then src. An entry such as {"src":100,"dst":2100}
            // fails on its amount, and nothing is added for it.
            const float amount = readAmount (element);
            const int destination = readCode (element, dstKey);
            const int source = readCode (element, srcKey);
            // addModulation refreshes after each entry, so loading n entries refreshes n + 1
            // times.
            addModulation (source, destination, amount);
        }
    }
    catch (...)
    {
        // the runtimes and the knobs follow what did load, even when the
        // first entry already failed and nothing was added
        refresh();
        throw;
    }

    refresh();
}

void ModulationManager::refresh()
{
    // An engine's id is compared with source codes, so an engine is active only if its id equals a
    // code in use, such as 100 for curve 1.
    for (auto* engine : engines)
        engine->setActive (isSourceUsed (engine->getId()));

    for (auto* component : repaintComponents)
        component->repaint();
}

void ModulationManager::polarityChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const int curve = curveOfPolarityKey (property);
    if (curve == 0)
        return;

    // Reads the stored property as an int and compares it with Polarity::bipolar; any other value
    // stores false.
    const bool isBi = static_cast<int> (tree.getProperty (property)) == Polarity::bipolar;
    bipolar[curve - 1].store (isBi, std::memory_order_relaxed);
}

} // namespace brlg
