#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Written with the system's own calls: Qt's buffered file devices report some write failures
// (a full disk among them) as "Unknown error", or not at all until too late.
bool CWholeFile::Write(const QString& path, const QByteArray& bytes, QString* reason,
                       Durability durability)
{
    const QFileInfo info(path);
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                             info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    const auto fail = [&](int error)
    {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    if (fd < 0)
        return fail(errno);
    const auto abandon = [&](int error)
    {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error);
    };
    for (qsizetype done = 0; done < bytes.size();)
    {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return abandon(written < 0 ? errno : ENOSPC);
        done += written;
    }
    // mkstemp makes the file private; give it the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || (durability == Durability::Synced && ::fsync(fd) != 0))
        return abandon(errno);
    if (::close(fd) != 0)
    {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    if (std::rename(temporary.constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
    {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    return true;
}
