/*
 * Keeps one picture for each absolute path and returns it while the file's size and modification
 * time equal those recorded when it was read; otherwise it calls the reader and records the new
 * result, even a null image. keepOnly drops every path missing from a listing.
 */
#include "thumbnailcache.h"

#include <QSet>

#include <iterator>
#include <utility>

namespace lumetra::graphics {

ThumbnailCache::ThumbnailCache(Reader reader) : reader_(std::move(reader)) {}

QImage ThumbnailCache::thumbnail(const QFileInfo& file)
{
    const QString path = file.absoluteFilePath();
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    const auto kept = entries_.constFind(path);
    if (kept != entries_.cend() && kept->size == size && kept->modified == modified)
        return kept->thumbnail;
    QImage read = reader_(file);
    entries_.insert(path, Entry{size, modified, read});
    return read;
}

void ThumbnailCache::keepOnly(const QStringList& paths)
{
    // erase returns the next entry, so the loop advances only when an entry is kept.
    const QSet<QString> listed(paths.cbegin(), paths.cend());
    for (auto it = entries_.begin(); it != entries_.end();)
        it = listed.contains(it.key()) ? std::next(it) : entries_.erase(it);
}

} // namespace lumetra::graphics
