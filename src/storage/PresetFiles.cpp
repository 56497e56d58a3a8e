/*
 * Maps preset names to files in the presets folder, refusing any name that could leave it, and
 * writes and deletes those files. A write serialises the document, goes to a uniquely named
 * temporary sibling and is then renamed over the target. Overwrites and deletions first ask
 * through the dialogs layer, so their callbacks may run long after the call returns. A write to a
 * new file, or an early failure, reports its outcome before returning.
 */
#include "PresetFiles.h"
#include "AppDataFolder.h"
#include "Dialogs.h"

namespace brlg
{

// Checks every code point, so one bad character anywhere refuses the whole name.
bool isValidPresetName (const juce::String& name)
{
    // "." and ".." would make getChildFile name the presets folder itself or its parent.
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Control characters and DEL are refused; for example, a name holding a tab (0x09) fails
        // here.
        if (c < 0x20 || c == 0x7f)
            return false;
        // A name such as "Bass/Lead" would create a subfolder, and "a:b" is illegal on Windows, so
        // both are refused.
        if (juce::String ("/\\<>:\"|?*").containsChar (c))
            return false;
    }
    return true;
}

juce::File getUserPresetFile (const juce::String& name)
{
    const auto folder = AppDataFolder::getPresetsFolder();
    // An unknown folder and a bad name both give juce::File(), the value callers test for.
    if (folder == juce::File() || ! isValidPresetName (name))
        return {};

    // For example, "Bass" becomes "<presets folder>/Bass.json".
    const auto file = folder.getChildFile (name + ".json");
    // belt and braces: the file must sit directly in the presets folder
    if (file.getParentDirectory() != folder)
        return {};
    return file;
}

void createUserPresetFolder()
{
    const auto folder = AppDataFolder::getPresetsFolder();
    if (folder != juce::File() && ! folder.isDirectory())
        folder.createDirectory();
}

juce::File getTemporaryFileFor (const juce::File& file)
{
    // "Bass.json.tmp" and a random part: other writers of the same preset
    // (another instance's editor) get names of their own
    return file.getSiblingFile (file.getFileName() + ".tmp"
                                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
}

namespace
{
// Serialises before touching the disk, so a document that cannot be dumped leaves no file behind.
bool writeNow (const juce::File& file, const nlohmann::json& document)
{
    std::string text;
    try
    {
        // invalid UTF-8 in a text field is replaced rather than thrown out of here
        text = document.dump (-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    catch (const std::exception&)
    {
        // Any exception from serialisation becomes a plain failure here instead of reaching the
        // dialog callback.
        return false;
    }

    // Written beside the preset, then renamed over it: a crash in between
    // leaves the old preset whole, and no second one for the index.
    juce::TemporaryFile temporary (file, getTemporaryFileFor (file));
    {
        // The stream is scoped so that it is closed before the rename at the end; on any early
        // return, the TemporaryFile's destructor deletes the partial copy.
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
            return false;
        if (! out.write (text.data(), text.size()))
            return false;
        out.flush();
        // Errors that write() alone may not report, such as a full disk, show up in the status
        // after the flush.
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
}

void writeJsonFile (const juce::File& file, const nlohmann::json& document, std::function<void (WriteOutcome)> onDone)
{
    auto finish = [onDone] (WriteOutcome outcome)
    {
        if (onDone)
            onDone (outcome);
    };
    auto writeOutcome = [] (const juce::File& target, const nlohmann::json& doc)
    {
        return writeNow (target, doc) ? WriteOutcome::written : WriteOutcome::failed;
    };

    // A default or directory target fails at once, without any question.
    if (file == juce::File() || file.isDirectory())
        return finish (WriteOutcome::failed);

    // A new file is written synchronously, so onDone runs before this call returns.
    if (! file.existsAsFile())
        return finish (writeOutcome (file, document));

    // The callback captures copies of the file and the document, so both outlive this call until
    // the user answers.
    Dialogs::getInstance().askQuestion ("File already exists!", "Are you sure you want to overwrite it?", "OK", "Cancel",
                                        [file, document, finish, writeOutcome] (bool ok)
                                        {
                                            finish (ok ? writeOutcome (file, document) : WriteOutcome::declined);
                                        });
}

// Has no trailing question mark; the delete question appends one.
juce::String makeDeletePresetMessage (const juce::String& name)
{
    return "Are you sure you want to delete Preset " + name;
}

void deleteUserPresetFile (const juce::String& name, std::function<void (bool)> onDone)
{
    auto finish = [onDone] (bool deleted)
    {
        if (onDone)
            onDone (deleted);
    };

    // Going through getUserPresetFile means an invalid name reports false without asking anything.
    const auto file = getUserPresetFile (name);
    if (file == juce::File() || ! file.existsAsFile())
        return finish (false);

    Dialogs::getInstance().askQuestion ("Delete Preset", makeDeletePresetMessage (name) + "?", "OK", "Cancel",
                                        [file, finish] (bool ok)
                                        {
                                            // The && short-circuits, so Cancel never deletes; a
                                            // failed deleteFile also reports false.
                                            finish (ok && file.deleteFile());
                                        });
}

} // namespace brlg
