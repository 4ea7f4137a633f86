#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

// The one way in and out for files a user names: on the command line, in a dialog, in a settings
// file. Only regular files are read, never more than a limit set per kind; a file is written by
// replacing it atomically, and never when what stands at the path is a device, a FIFO or a socket.
// Every failure comes back as one sentence that names the file and what is wrong.
namespace lumetra::files {

// The largest file of the user's read whole unless a kind says otherwise; no real configuration,
// page or settings file comes near it.
constexpr qint64 UserFileLimit = 4 * 1024 * 1024;

enum class Empty { Allowed, Refused };

// Reads a file the user named: a regular file (a FIFO or a device would hang or never end) of at
// most `limit` bytes, and with Empty::Refused at least one. False with "PATH does not exist",
// "PATH is a folder", "PATH is not a regular file", "PATH is empty", "PATH is too large (N bytes;
// at most M)" or "PATH cannot be read: REASON".
bool readUserFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit = UserFileLimit,
                  Empty empty = Empty::Allowed);

// Reads at most `length` bytes from byte `offset` of a regular file the user named, fewer when the
// file ends first: the part of a large file that is wanted of it (a picture's headers, the rows a
// preview shows). The refusals of readUserFile but for the size.
bool readUserFilePart(const QString& path, qint64 offset, qint64 length, QByteArray& bytes, QString& error);

// Reads standard input to its end with the same limit and the same words ("standard input").
bool readStandardInput(QByteArray& bytes, QString& error, qint64 limit = UserFileLimit,
                       Empty empty = Empty::Allowed);

// Reads PATH, or standard input when PATH is "-".
bool readUserFileOrStandardInput(const QString& path, QByteArray& bytes, QString& error,
                                 qint64 limit = UserFileLimit, Empty empty = Empty::Allowed);

// True when `path` may be written: nothing stands there yet, or a regular file (a link to one
// counts as one). False with "PATH is a folder" or "PATH is not a regular file (a device, FIFO or
// socket is never replaced)". Writers call it before they spend work on the contents.
bool checkWritableTarget(const QString& path, QString& error);

// True unless `output` names one of `inputs` (by another spelling of its path, a link or a hard
// link): writing it would destroy what is being read. False with "OUTPUT is INPUT itself: nothing
// was written".
bool checkNotAnInput(const QString& output, const QStringList& inputs, QString& error);

// Writes `bytes` into PATH, replacing a regular file atomically (its old contents stay whole when
// the write fails) after checkWritableTarget. False with "Cannot write PATH: REASON".
bool writeUserFile(const QString& path, const QByteArray& bytes, QString& error);

// As writeUserFile, but "-" writes the bytes to standard output, where a command prints data.
bool writeUserFileOrStandardOutput(const QString& path, const QByteArray& bytes, QString& error);

// Deletes the regular file at PATH (a link is deleted, not what it points to). False with "PATH
// cannot be deleted: REASON".
bool removeUserFile(const QString& path, QString& error);
// Renames the file FROM to TO, which must not exist yet: nothing is overwritten. False with the reason.
bool renameUserFile(const QString& from, const QString& to, QString& error);

// Opens PATH for appending, as a log: a regular file (created when missing), a FIFO or a
// terminal; a folder or any other device is refused. Null with the reason.
std::unique_ptr<QIODevice> openLogFile(const QString& path, QString& error);

} // namespace lumetra::files
