/*
 * Holds the sign's font bytes and reads pixels from them. locate picks the data folder's copy or
 * the installed one, and fromDataFolder loads it. glyphRow bounds every read, so a missing or
 * short font yields blank glyphs rather than reads outside the data.
 */
#include "ledfont.h"

#include "userfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumetra::ledfont {

// Bytes past FileSize are dropped, so no glyph index reaches extra data.
LedFont::LedFont(const QByteArray& data) : data_(data.left(FileSize)) {}

QString LedFont::locate(const QString& dataFolder)
{
    QString own = QDir(dataFolder).filePath(QLatin1String(RelativePath));
    // The empty-folder test comes first, because a QDir on an empty path would resolve the
    // relative path against the working directory.
    if (!dataFolder.isEmpty() && QFileInfo(own).isFile())
        return own;
    // Without an application object there is no program directory to search from.
    if (QCoreApplication::instance() == nullptr)
        return {};
    const QString installed =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("../share/lumetra/") + QLatin1String(RelativePath));
    if (QFileInfo(installed).isFile())
        return QDir::cleanPath(installed);
    return {};
}

LedFont LedFont::fromDataFolder(const QString& dataFolder)
{
    LedFont font;
    if (const QString path = locate(dataFolder); !path.isEmpty())
        font.load(path);
    return font;
}

bool LedFont::load(const QString& path, QString* error)
{
    QByteArray bytes;
    QString problem;
    if (!files::readUserFile(path, bytes, problem, FileSize)) {
        if (error)
            *error = problem;
        return false;
    }
    data_ = bytes;
    return true;
}

quint8 LedFont::glyphRow(int glyph, int row) const
{
    if (glyph < 0 || glyph >= GlyphCount || row < 0 || row >= GlyphHeight)
        return 0;
    const qsizetype offset = qsizetype(glyph) * GlyphBytes + row;
    // Glyph 65, row 2 reads byte 65 * 8 + 2 = 522, and the mask keeps the six column bits. Row 7,
    // the cell's eighth byte, is never read because row stays below GlyphHeight.
    return offset < data_.size() ? quint8(data_[offset]) & 0x3F : 0;
}

bool LedFont::isBlank(int glyph) const
{
    for (int row = 0; row < GlyphHeight; ++row)
        if (glyphRow(glyph, row) != 0)
            return false;
    return true;
}

} // namespace lumetra::ledfont
