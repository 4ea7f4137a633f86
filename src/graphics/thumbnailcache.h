#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumetra::graphics {

// The small pictures of a folder's files, each read once: kept by path with the size and the
// modification time the file had when it was read, and read again only when either has changed.
// The reader given makes a file's picture, so that a list asks only for the rows it shows.
class ThumbnailCache {
public:
    using Reader = std::function<QImage(const QFileInfo& file)>;

    explicit ThumbnailCache(Reader reader);

    // The file's picture: the one kept while the file has the size and modification time it was
    // read with, else read now. A file that gave no picture is not read again either until it
    // changes. `file` as a folder listing gave it: its size and time are not asked of the disk again.
    QImage thumbnail(const QFileInfo& file);
    // Forgets every file but these (absolute paths): files deleted or left out of a listing go.
    void keepOnly(const QStringList& paths);
    void clear() { entries_.clear(); }
    qsizetype count() const { return entries_.size(); }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        QImage thumbnail;
    };

    Reader reader_;
    QHash<QString, Entry> entries_;
};

} // namespace lumetra::graphics
