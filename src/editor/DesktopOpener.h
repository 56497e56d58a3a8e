#pragma once

#include <juce_core/juce_core.h>

namespace brlg
{

// The maker's web page: the top bar's logo and the about box's link open it.
inline constexpr const char* makerWebPage = "https://www.thebrasslodge.com/";

// Opens a document or a web page the way the desktop does (xdg-open on
// Linux). The opener is started as its own process with an argument list and
// never through a shell, so nothing in a file name (spaces, quotes, $(...))
// is ever read as a command. The process is detached at once: the host never
// waits for it and is left no child to reap. Message thread only.
class DesktopOpener
{
public:
    // Opens an existing file with the desktop's default handler. Returns
    // false, and starts nothing, when the file does not exist or the opener
    // cannot be started.
    static bool openFile (const juce::File& file);

    // Opens an http or https address in the default web browser. Any other
    // text is refused (false), so it can never name a local file or an
    // option of the opener.
    static bool openWebPage (const juce::String& address);

    // Tests put a stand-in in place: the program and the arguments that come
    // before the file or address. An empty list goes back to the desktop's
    // opener.
    static void setCommandForTests (const juce::StringArray& command);

private:
    static bool start (const juce::String& target);
};

} // namespace brlg
