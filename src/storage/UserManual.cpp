#include "UserManual.h"
#include "PresetFiles.h"
#include "Resources.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace brlg
{

namespace
{
// Renames from into place at to unless a file is there already; true when
// a file is at to afterwards (ours or one that came first).
bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName().toStdString();
    const auto target = to.getFullPathName().toStdString();

   #if JUCE_LINUX
    // one step: another instance (or the user) putting a file there between
    // a test and a rename can never lose it
    if (renameat2 (AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return to.existsAsFile();
    // file systems that cannot rename without replacing fall through
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
   #endif

    if (to.exists())
        return to.existsAsFile();
    return std::rename (source.c_str(), target.c_str()) == 0;
}
} // namespace

const char* UserManual::getEmbedded (int& size) noexcept
{
    return getNamedResource (resourceName, size);
}

bool UserManual::installIfMissing (const juce::File& file)
{
    if (file == juce::File())
        return false;
    if (file.existsAsFile())
        return true;
    // a folder of that name is no manual, and is not ours to remove
    if (file.exists())
        return false;

    int size = 0;
    const char* data = getEmbedded (size);
    if (data == nullptr || size <= 0)
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    // the temporary copy goes when this returns, whether it was renamed or not
    const juce::TemporaryFile temporary (file, getTemporaryFileFor (file));
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (data, (size_t) size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return renameWithoutReplacing (temporary.getFile(), file);
}

juce::String UserManual::makeNotWrittenMessage (const juce::File& file)
{
    if (file == juce::File())
        return "The manual could not be written: the plug-in's folder is unknown.";
    return "The manual could not be written to " + file.getFullPathName()
           + ". Check that the folder exists and can be written to, then choose Show Manual again.";
}

} // namespace brlg
