#pragma once

#include <juce_core/juce_core.h>

namespace brlg
{

// The user's manual ships inside the plug-in as an embedded PDF. The main
// menu's "Show Manual" asks for it to be put into the plug-in's folder before
// the desktop opens it there. Message thread (file access).
class UserManual
{
public:
    // the embedded PDF's resource name (resources/manual/QuillmarrowManual.pdf)
    static constexpr const char* resourceName = "QuillmarrowManual_pdf";

    // The embedded bytes in place, and their size (0 and null when the build
    // carries no manual).
    static const char* getEmbedded (int& size) noexcept;

    // Makes sure the manual is at file: a file already there is kept as it is
    // (the user's own copy, or an older one); a missing one is written from
    // the embedded bytes into a temporary file beside it, which is then
    // renamed into place without ever replacing a file that appeared
    // meanwhile. Creates the folder when it is missing. Returns true when a
    // file is there afterwards; false when it could not be written (the
    // folder cannot be made or written to, the disk is full, a folder has
    // that name), in which case nothing is left behind.
    static bool installIfMissing (const juce::File& file);

    // The text of the box that says the manual could not be written.
    static juce::String makeNotWrittenMessage (const juce::File& file);
    static constexpr const char* notWrittenTitle = "Manual Not Saved!";
};

} // namespace brlg
