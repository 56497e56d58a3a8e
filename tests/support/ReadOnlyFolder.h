#pragma once

#include <juce_core/juce_core.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes a folder read-only while it lives: no file can be created, renamed
// or deleted in it. The permission bits do that for an ordinary user; root
// passes them, so the folder is also marked immutable where the file system
// and the process's capabilities allow. isReadOnly() tells whether it worked
// (a test that needs it skips otherwise). Everything is undone at the end.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& f) : folder (f)
    {
        const auto path = folder.getFullPathName().toStdString();
        ::chmod (path.c_str(), 0555);
        setImmutable (true);
    }

    ~ReadOnlyFolder()
    {
        setImmutable (false);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    bool isReadOnly() const
    {
        const auto probe = folder.getChildFile ("probe-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        const int fd = ::open (probe.getFullPathName().toRawUTF8(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd < 0)
            return true;
        ::close (fd);
        probe.deleteFile();
        return false;
    }

private:
    void setImmutable (bool on)
    {
        const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close (fd);
    }

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ReadOnlyFolder)
};
