#pragma once

// What a user could give a program in place of a good file, made by a test inside its own
// temporary folder. Nothing here writes to the machine's device nodes: a link to /dev/zero is
// only ever read through.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <sys/stat.h>

namespace lumetra::testing {

// Writes a whole file for a test; false when it cannot.
inline bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A whole file's bytes, or none when it cannot be read.
inline QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes no file format takes: the same for every run.
inline QByteArray randomBytes(qsizetype size = 3000)
{
    QByteArray noise(size, '\0');
    QRandomGenerator generator(22);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    return noise;
}

// Makes what `kind` names at `path`: "missing" (nothing), "empty", "folder", "fifo", "zero-link"
// (a link to /dev/zero), "dangling-link" (a link to nothing), "random" (3000 random bytes), "cut"
// (the first half of `good`), "large" (`good` followed by a hole to `largeSize` bytes: large on
// paper, nothing on the disk). False when it cannot be made.
inline bool makeBadFile(const QString& kind, const QString& path, const QByteArray& good = {},
                        qint64 largeSize = 200LL * 1024 * 1024)
{
    if (kind == QLatin1String("missing"))
        return !QFile::exists(path);
    if (kind == QLatin1String("empty"))
        return writeWholeFile(path, {});
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("zero-link"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("dangling-link"))
        return QFile::link(path + QStringLiteral(".nowhere"), path);
    if (kind == QLatin1String("random"))
        return writeWholeFile(path, randomBytes());
    if (kind == QLatin1String("cut"))
        return writeWholeFile(path, good.left(qMax<qsizetype>(1, good.size() / 2)));
    if (kind == QLatin1String("large"))
        return writeWholeFile(path, good) && QFile::resize(path, largeSize);
    return false;
}

} // namespace lumetra::testing
