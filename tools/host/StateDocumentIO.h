#pragma once

#include "VST3TestHost.h"
#include <nlohmann/json.hpp>

namespace brlg::host
{

// The plug-in's state as a host sees it: its own chunk (the framework's
// trailer removed) decoded from BSON into the state document. An empty or
// unreadable chunk gives null.
nlohmann::json stateDocumentOf (HostedPlugin& plugin);

// Restores a state document as a host restores a project, then waits (up to
// timeoutMs, on this thread) until the plug-in has really applied it: a save
// then stamps a date of its own over the marker date restored. Returns false
// when the plug-in never applied it (a refused or damaged document).
bool restoreStateDocument (HostedPlugin& plugin, nlohmann::json document, int timeoutMs = 10000);

} // namespace brlg::host
