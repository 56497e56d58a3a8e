#include "OwnXServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace brlg::host
{

namespace
{
int displayNumber = -1;

// Reads the display number Xvfb writes to its -displayfd once it accepts
// connections, waiting at most timeoutMs.
int readDisplayNumber (int fd, int timeoutMs)
{
    std::string text;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        pollfd p { fd, POLLIN, 0 };
        if (poll (&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const auto n = read (fd, buffer, sizeof (buffer));
        if (n <= 0)
            return -1;
        text.append (buffer, (size_t) n);
        if (text.find ('\n') != std::string::npos)
            return std::atoi (text.c_str());
    }
    return -1;
}
} // namespace

bool useOwnXServer (int width, int height)
{
    if (displayNumber >= 0)
        return true;

    int ready[2];
    if (pipe (ready) != 0)
        return false;

    const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
    const auto fdText = std::to_string (ready[1]);
    const auto parent = getpid();

    const pid_t child = fork();
    if (child < 0)
    {
        close (ready[0]);
        close (ready[1]);
        return false;
    }

    if (child == 0)
    {
        // only async-signal-safe calls between fork and exec
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit (1);
        close (ready[0]);
        const int devNull = open ("/dev/null", O_RDWR);
        if (devNull >= 0)
        {
            dup2 (devNull, STDIN_FILENO);
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
        }
        execlp ("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
                "-nolisten", "tcp", "-noreset", static_cast<char*> (nullptr));
        _exit (127);
    }

    close (ready[1]);
    const int number = readDisplayNumber (ready[0], 10000);
    close (ready[0]);

    if (number < 0)
    {
        kill (child, SIGTERM);
        waitpid (child, nullptr, 0);
        return false;
    }

    displayNumber = number;
    setenv ("DISPLAY", (":" + std::to_string (number)).c_str(), 1);
    // the server admits local clients without a cookie; a cookie file made for
    // another server (xvfb-run's) must not be offered to this one
    unsetenv ("XAUTHORITY");

    // The framework looks up the atoms of a window manager's close request
    // only if they exist when it first opens the display, and a bare server
    // has none: creating them lets a test close a window as a window manager
    // would. The server keeps them (-noreset) after this client leaves.
    if (auto* display = XOpenDisplay (nullptr))
    {
        XInternAtom (display, "WM_PROTOCOLS", False);
        XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSync (display, False);
        XCloseDisplay (display);
    }
    return true;
}

int ownXServerDisplay()
{
    return displayNumber;
}

void prepareXlibForWindows()
{
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

} // namespace brlg::host
