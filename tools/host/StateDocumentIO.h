#pragma once

#include "VST3TestHost.h"
#include <nlohmann/json.hpp>

namespace brlg::host
{

// The plug-in's state as a host sees it: its own chunk (the framework's
// trailer removed) decoded from BSON into the state document. An empty or
// unreadable chunk gives a discarded value (is_discarded(), not an object).
nlohmann::json stateDocumentOf (HostedPlugin& plugin);

// Restores a state document as a host restores a project and tells whether
// the plug-in took it: a save right after a load carries the time of
// writing, not the marker date restored, unless the plug-in refused the
// document (damaged, or from a newer version) and kept its state.
bool restoreStateDocument (HostedPlugin& plugin, nlohmann::json document);

} // namespace brlg::host
