#pragma once

#include "VST3TestHost.h"
#include <nlohmann/json.hpp>

namespace brlg::host
{

// The plug-in's state as a host sees it: its own chunk (the framework's
// trailer removed) decoded from BSON into the state document. An empty or
// unreadable chunk gives a discarded value (is_discarded(), not an object).
nlohmann::json stateDocumentOf (HostedPlugin& plugin);

// Restores a state document as a host restores a project (from its message
// thread, where a load is in force when the call returns) and tells whether
// the plug-in took it: false when it refused the document (damaged, or from
// a newer version) and kept its state as it was.
//
// How it tells: the plug-in keeps a state's texts as given (all but the
// date, which it stamps whenever it writes) and reads the other fields its
// own way (values snapped into range, curves tidied), so the preset comment
// is the witness. The document goes in first with a comment no state holds;
// the plug-in took it when its state then carries that comment. Taken, it
// goes in once more as given (with the comment the state had where it has
// none), so the plug-in ends up exactly as one restore of the document
// leaves it; refused, it went in once and changed nothing. A document whose
// comment cannot be set without changing its worth (no non-audio section, one
// or its texts not an object, a comment that is not a text) goes in as given
// and counts as refused, as the plug-in refuses every such document; one that
// is not an object at all is no chunk and does not go in.
bool restoreStateDocument (HostedPlugin& plugin, nlohmann::json document);

} // namespace brlg::host
