#include "FrameworkAssertionWatch.h"
#include "host/VST3TestHost.h"
#include "host/WaitScale.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Present in a sanitizer build: where the sanitizer writes its reports, and
// what it calls before a report ends the process.
extern "C" void __sanitizer_set_report_fd (void* fd) __attribute__ ((weak));
extern "C" void __sanitizer_set_death_callback (void (*callback)()) __attribute__ ((weak));

namespace qmtest
{

std::vector<std::string> offendingAssertions (const std::vector<AssertionLine>& lines)
{
    std::vector<std::string> offending;
    int excusedRelease = 0;
    for (const auto& line : lines)
    {
        if (! brlg::host::timingsHold && line.text.find (parameterTreeFlushedWhileBuilt) != std::string::npos)
            continue;
        if (line.release != 0 && line.release != excusedRelease && line.text.find (imageCacheTimerAtShutdown) != std::string::npos)
        {
            excusedRelease = line.release;
            continue;
        }
        offending.push_back (line.text);
    }
    return offending;
}

namespace
{
constexpr const char* assertionMarker = "JUCE Assertion failure in ";
// a line no program prints; it tells the reader how far the writes have come
constexpr const char* syncMarker = "\x01qm-stderr-read-up-to-";

class StderrReader;
StderrReader& reader();

// Reads fd 2 through a pipe on a thread of its own and passes every line on
// to the stderr the process started with.
class StderrReader
{
public:
    bool start()
    {
        int fds[2];
        if (pipe2 (fds, O_CLOEXEC) != 0)
            return false;
        originalErr = fcntl (STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (originalErr < 0 || dup2 (fds[1], STDERR_FILENO) < 0)
        {
            close (fds[0]);
            close (fds[1]);
            return false;
        }
        // fd 2 is now the pipe's only write end
        close (fds[1]);
        readEnd = fds[0];
        // A sanitizer's report ends the process at once, before the reader
        // could pass it on: it goes straight to the real stderr, through a
        // descriptor of the sanitizer's own. Its runtime closes the one it
        // holds whenever it sets its report path again (the undefined-
        // behaviour runtime does so at its first check in a process), and a
        // closed number is soon reused, by an X connection for one: this
        // reader's copies must never go to a descriptor the sanitizer may
        // have closed. The sanitizer's copy is neither written nor closed here.
        if (__sanitizer_set_report_fd != nullptr)
        {
            const int forSanitizer = fcntl (originalErr, F_DUPFD_CLOEXEC, 3);
            if (forSanitizer >= 0)
                __sanitizer_set_report_fd (reinterpret_cast<void*> ((intptr_t) forSanitizer));
        }
        // After such a reset its reports come through the pipe: what the
        // reader has not passed on when a report ends the process, it passes
        // on before the end.
        if (__sanitizer_set_death_callback != nullptr)
            __sanitizer_set_death_callback ([] { qmtest::reader().sync (2000); });
        reader = std::thread ([this] { run(); });
        return true;
    }

    void stop()
    {
        if (! reader.joinable())
            return;
        sync();
        // A child that inherited fd 2 may keep the pipe open, so the reader
        // stops on the flag rather than on the end of the stream.
        dup2 (originalErr, STDERR_FILENO);
        if (__sanitizer_set_death_callback != nullptr)
            __sanitizer_set_death_callback (nullptr);
        if (__sanitizer_set_report_fd != nullptr)
            __sanitizer_set_report_fd (reinterpret_cast<void*> ((intptr_t) STDERR_FILENO));
        stopping = true;
        reader.join();
        if (! pending.empty())
            forward (pending + "\n");
        close (readEnd);
        close (originalErr);
    }

    bool isRunning() const { return reader.joinable(); }

    // Waits until the reader has read every byte written before the call.
    void sync (int timeoutMs = 10000)
    {
        if (! isRunning())
            return;
        const auto number = ++syncsWritten;
        const auto line = std::string (syncMarker) + std::to_string (number) + "\n";
        // shorter than PIPE_BUF: one write, never torn by another writer
        if (write (STDERR_FILENO, line.data(), line.size()) != (ssize_t) line.size())
            return;
        std::unique_lock<std::mutex> lock (mutex);
        synced.wait_for (lock, std::chrono::milliseconds (timeoutMs), [&] { return syncsRead >= number; });
    }

    void setReleasing (bool isReleasing)
    {
        sync();
        std::lock_guard<std::mutex> lock (mutex);
        release = isReleasing ? ++releases : 0;
    }

    std::vector<AssertionLine> take()
    {
        sync();
        std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (lines, {});
    }

private:
    void run()
    {
        char buffer[4096];
        for (;;)
        {
            pollfd p { readEnd, POLLIN, 0 };
            const int ready = poll (&p, 1, 50);
            if (ready <= 0 || (p.revents & POLLIN) == 0)
            {
                if (stopping)
                    return;
                continue;
            }
            const auto n = read (readEnd, buffer, sizeof (buffer));
            if (n <= 0)
                return;
            pending.append (buffer, (size_t) n);
            for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
            {
                handleLine (pending.substr (0, end));
                pending.erase (0, end + 1);
            }
        }
    }

    void handleLine (std::string line)
    {
        // the marker may follow an unfinished line of another writer
        const auto marker = line.find (syncMarker);
        if (marker != std::string::npos)
        {
            const auto number = std::stoll (line.substr (marker + std::char_traits<char>::length (syncMarker)));
            line.erase (marker);
            if (! line.empty())
                handleLine (line);
            {
                std::lock_guard<std::mutex> lock (mutex);
                syncsRead = number;
            }
            synced.notify_all();
            return;
        }

        forward (line + "\n");
        if (line.find (assertionMarker) != std::string::npos)
        {
            std::lock_guard<std::mutex> lock (mutex);
            lines.push_back ({ line, release });
        }
    }

    void forward (const std::string& text)
    {
        for (size_t done = 0; done < text.size();)
        {
            const auto n = write (originalErr, text.data() + done, text.size() - done);
            if (n <= 0)
                return;
            done += (size_t) n;
        }
    }

    int originalErr = -1, readEnd = -1;
    std::thread reader;
    std::atomic<bool> stopping { false };
    std::string pending; // the reader's own
    std::atomic<long long> syncsWritten { 0 };

    std::mutex mutex;
    std::condition_variable synced;
    long long syncsRead = 0;
    int releases = 0, release = 0;
    std::vector<AssertionLine> lines;
};

StderrReader& reader()
{
    static StderrReader instance;
    return instance;
}

void failOn (const std::vector<AssertionLine>& lines, const char* when)
{
    const auto offending = offendingAssertions (lines);
    for (const auto& text : offending)
        ADD_FAILURE() << "Framework assertion raised in the plug-in " << when << ": " << text;
    if (offending.empty())
        return;
    std::string all;
    for (const auto& line : lines)
        all += "\n  " + line.text + (line.release != 0 ? " (while the host released an instance)" : "");
    ADD_FAILURE() << "All the framework's assertion lines " << when << ":" << all;
}

// Starts reading once the environments (our own X server among them) are set
// up, so that no long-lived child inherits the pipe, and fails each test
// whose run, fixture teardown included, printed an assertion line.
class AssertionListener : public ::testing::EmptyTestEventListener
{
public:
    void OnEnvironmentsSetUpEnd (const ::testing::UnitTest&) override
    {
        if (! reader().start())
            std::cerr << "stderr is not watched for the framework's assertions\n";
        brlg::host::HostedPlugin::releaseObserver() = [] (bool releasing) { reader().setReleasing (releasing); };
    }

    void OnTestStart (const ::testing::TestInfo&) override { failOn (reader().take(), "before this test began"); }
    void OnTestEnd (const ::testing::TestInfo&) override { failOn (reader().take(), "during this test"); }

    void OnEnvironmentsTearDownStart (const ::testing::UnitTest&) override
    {
        const auto remaining = offendingAssertions (reader().take());
        brlg::host::HostedPlugin::releaseObserver() = nullptr;
        reader().stop();
        for (const auto& text : remaining)
            std::cerr << "Framework assertion raised in the plug-in after the last test: " << text << "\n";
    }
};

[[maybe_unused]] const bool listening = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new AssertionListener);
    return true;
}();
} // namespace

namespace assertionWatch
{
bool isWatching() { return reader().isRunning(); }
std::vector<AssertionLine> take() { return reader().take(); }

std::vector<std::string> takeAllBut (const char* excused)
{
    auto lines = reader().take();
    if (excused != nullptr)
        lines.erase (std::remove_if (lines.begin(), lines.end(), [excused] (const AssertionLine& line)
                                     { return line.text.find (excused) != std::string::npos; }),
                     lines.end());
    return offendingAssertions (lines);
}
} // namespace assertionWatch

} // namespace qmtest
