#include "StateDocumentIO.h"
#include <chrono>
#include <thread>

namespace brlg::host
{

nlohmann::json stateDocumentOf (HostedPlugin& plugin)
{
    const auto own = stripPrivateData (plugin.getComponentState());
    const auto* bytes = static_cast<const std::uint8_t*> (own.getData());
    return nlohmann::json::from_bson (bytes, bytes + own.getSize(), true, false);
}

bool restoreStateDocument (HostedPlugin& plugin, nlohmann::json document, int timeoutMs)
{
    // no instance writes this date, and a save of the applied state carries
    // the time of writing instead
    const std::string marker = "2000-01-01 00:00";
    document["non_audio"]["string"]["preset_date"] = marker;
    const auto bytes = nlohmann::json::to_bson (document);
    plugin.setComponentState (juce::MemoryBlock (bytes.data(), bytes.size()));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        auto now = stateDocumentOf (plugin);
        if (now.is_object() && now["non_audio"]["string"]["preset_date"] != marker)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

} // namespace brlg::host
