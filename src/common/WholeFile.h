#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all: the bytes go to a temporary file beside it, which replaces
// the file only once every byte is on the disk. A failure (a full disk, a file size limit) gives
// the system's reason and leaves any earlier file as it was.
class CWholeFile
{
public:
    // Synced: on the disk before the rename, for files that exist nowhere else; Cached: left to
    // the system to write out, for files the program can make again (a tree's picture).
    enum class Durability
    {
        Synced,
        Cached
    };
    static bool Write(const QString& path, const QByteArray& bytes, QString* reason,
                      Durability durability = Durability::Synced);
};
