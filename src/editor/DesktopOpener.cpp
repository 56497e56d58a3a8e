#include "DesktopOpener.h"

#include <cerrno>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace brlg
{

namespace
{
juce::StringArray& commandForTests()
{
    static juce::StringArray command;
    return command;
}

// The program's full path: as given when it names a path, else the first
// executable of that name on $PATH; empty when there is none.
juce::String findProgram (const juce::String& program)
{
    const auto executable = [] (const juce::File& f)
    {
        return f.existsAsFile() && access (f.getFullPathName().toRawUTF8(), X_OK) == 0;
    };

    if (program.containsChar ('/'))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (program);
        return executable (file) ? file.getFullPathName() : juce::String();
    }

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");
    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (folder.isEmpty())
            continue;
        const auto candidate = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (program);
        if (executable (candidate))
            return candidate.getFullPathName();
    }
    return {};
}
} // namespace

void DesktopOpener::setCommandForTests (const juce::StringArray& command)
{
    commandForTests() = command;
}

bool DesktopOpener::openFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    return start (file.getFullPathName());
}

bool DesktopOpener::openWebPage (const juce::String& address)
{
    if (! (address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://")))
        return false;
    return start (address);
}

bool DesktopOpener::start (const juce::String& target)
{
    auto command = commandForTests();
    if (command.isEmpty())
        command.add ("xdg-open");

    const auto program = findProgram (command[0]);
    if (program.isEmpty())
        return false;

    // Everything the child needs is prepared here: after fork it may only
    // call what is safe in a copy of a process with many threads.
    std::vector<std::string> arguments;
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());
    arguments.push_back (target.toStdString());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);
    const std::string path = program.toStdString();

    // Two forks: the first child starts the opener and leaves at once, so
    // the opener belongs to init and the host is left nothing to wait for.
    const pid_t child = fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        const pid_t opener = fork();
        if (opener == 0)
        {
            setsid();
            // none of the host's files, sockets or its display connection
            closefrom (3);
            execv (path.c_str(), argv.data());
            _exit (127);
        }
        _exit (opener < 0 ? 1 : 0);
    }

    int status = 0;
    pid_t waited = 0;
    do
        waited = waitpid (child, &status, 0);
    while (waited < 0 && errno == EINTR);
    // a host that ignores SIGCHLD has its children reaped for it (ECHILD)
    return waited < 0 || (WIFEXITED (status) && WEXITSTATUS (status) == 0);
}

} // namespace brlg
