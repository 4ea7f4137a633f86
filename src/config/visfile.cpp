/*
 * Maps a SystemLayout to and from the Display, Brightness and Crono sections of an INI file.
 * load() reads a checked user file and, if it has the X and Y keys, fills a fresh layout that
 * replaces the caller's. read() collects problems as text instead of failing. save() loads the
 * existing file so its other sections survive, rewrites the sections it owns and saves the result.
 */
#include "visfile.h"

#include "inifile.h"
#include "systemlayout.h"
#include "userfile.h"

namespace lumetra::config {

namespace {

// Row, column and cell form the key, the last two run together: row 1, column 2, cell 3 gives
// "Line_1_23".
QByteArray lineKey(int row, int column, int cell)
{
    return QStringLiteral("Line_%1_%2%3").arg(row).arg(column).arg(cell).toLatin1();
}

QByteArray dimKey(int row, int column)
{
    return QStringLiteral("Dim_%1_%2").arg(row).arg(column).toLatin1();
}

QByteArray cronoKey(int row, int column)
{
    return QStringLiteral("Crono_%1_%2").arg(row).arg(column).toLatin1();
}

const char* const BrightnessKeys[] = {"1", "2", "3"};

} // namespace

// Joins the problems with "; " after the file name, for a single message.
QString incompleteFileMessage(const QString& path, const QStringList& problems)
{
    return QStringLiteral("%1 has values missing or out of range (%2)")
        .arg(path, problems.join(QStringLiteral("; ")));
}

bool VisFile::isConfiguration(const IniFile& ini)
{
    return ini.hasKey("Display", "X") && ini.hasKey("Display", "Y");
}

QStringList VisFile::read(const IniFile& ini, SystemLayout& layout)
{
    QStringList problems;
    // The counts first, within their range: they say which displays the file describes.
    layout.RowCount = ini.intValue("Display", "X", 1);
    layout.ColumnCount = ini.intValue("Display", "Y", 1);
    if (layout.RowCount < 1 || layout.RowCount > SystemLayout::MaxRows)
        problems.append(QStringLiteral("rows %1").arg(layout.RowCount));
    if (layout.ColumnCount < 1 || layout.ColumnCount > SystemLayout::MaxColumns)
        problems.append(QStringLiteral("columns %1").arg(layout.ColumnCount));
    layout.setCountsFromFile(layout.RowCount, layout.ColumnCount);
    layout.VerticalMode = ini.boolValue("Display", "VerticalMode", false);
    // Used when a brightness key is absent.
    const int defaults[] = {40, 70, 100};
    for (int k = 0; k < 3; ++k)
        layout.BrightnessLevel[k] = ini.intValue("Brightness", BrightnessKeys[k], defaults[k]);
    QStringList missing;
    // Reads a Display key and records its name when the key is absent, so the fallback is used and
    // the gap is reported.
    const auto value = [&](const QByteArray& key, int fallback) {
        if (!ini.hasKey("Display", key.constData()))
            missing.append(QString::fromLatin1(key));
        return ini.intValue("Display", key.constData(), fallback);
    };
    for (int r = 0; r < layout.RowCount; ++r) {
        for (int c = 0; c < layout.ColumnCount; ++c) {
            DisplaySlot& s = layout.slot(c, r);
            s.Dim = value(dimKey(r, c), 1);
            for (int k = 0; k < s.usedCells(); ++k)
                s.CellLine[k] = value(lineKey(r, c, k), k + 1);
            // Cells a display does not use are read with the same defaults, but an absent key is
            // not reported for them.
            for (int k = s.usedCells(); k < 4; ++k)
                s.CellLine[k] = ini.intValue("Display", lineKey(r, c, k).constData(), k + 1);
        }
    }
    if (!missing.isEmpty())
        problems.append(QStringLiteral("missing %1").arg(missing.join(QStringLiteral(", "))));
    layout.CronoMode = ini.intValue("Crono", "CronoMode", 0);
    layout.slot(0, 0).CronoHeight = ini.intValue("Crono", "Height", 1);
    // Crono marks are read for every slot, not only those within the counts. All four cells of a
    // slot get the one shared value.
    for (int c = 0; c < SystemLayout::MaxColumns; ++c) {
        for (int r = 0; r < SystemLayout::MaxRows; ++r)
            layout.slot(c, r).CronoMark.fill(ini.intValue("Crono", cronoKey(r, c).constData(), 0));
    }
    problems += layout.sanitise();
    // A freshly read layout counts as unmodified.
    layout.LayoutModified = false;
    return problems;
}

void VisFile::write(IniFile& ini, const SystemLayout& layout)
{
    // Erasing the section first drops the keys of displays beyond the current counts. Brightness
    // is not erased, and its three keys are overwritten.
    ini.eraseSection("Display");
    ini.setInt("Display", "X", layout.RowCount);
    ini.setInt("Display", "Y", layout.ColumnCount);
    ini.setBool("Display", "VerticalMode", layout.VerticalMode);
    for (int k = 0; k < 3; ++k)
        ini.setInt("Brightness", BrightnessKeys[k], layout.BrightnessLevel[k]);
    for (int r = 0; r < layout.RowCount; ++r) {
        for (int c = 0; c < layout.ColumnCount; ++c) {
            const DisplaySlot& s = layout.slot(c, r);
            for (int k = 0; k < 4; ++k)
                ini.setInt("Display", lineKey(r, c, k).constData(), s.CellLine[k]);
            ini.setInt("Display", dimKey(r, c).constData(), s.Dim);
        }
    }
    ini.eraseSection("Crono");
    ini.setInt("Crono", "CronoMode", layout.CronoMode);
    ini.setInt("Crono", "Height", layout.slot(0, 0).CronoHeight);
    // Only positive marks are written, so an unmarked slot has no key and read() gives it 0.
    for (int c = 0; c < SystemLayout::MaxColumns; ++c) {
        for (int r = 0; r < SystemLayout::MaxRows; ++r) {
            // The four cells share one key: the last marked cell's value is the one kept.
            for (int mark : layout.slot(c, r).CronoMark) {
                if (mark > 0)
                    ini.setInt("Crono", cronoKey(r, c).constData(), mark);
            }
        }
    }
}

// On any failure the layout is left untouched. Once the file is recognised, the layout is replaced
// even when problems are found, and error and problems are filled only when they are not null.
bool VisFile::load(const QString& path, SystemLayout& layout, QString* error, QStringList* problems)
{
    QByteArray bytes;
    QString why;
    if (!files::readUserFile(path, bytes, why)) {
        if (error != nullptr)
            *error = why;
        return false;
    }
    IniFile ini;
    ini.loadData(bytes);
    if (!isConfiguration(ini)) {
        if (error != nullptr)
            *error = QStringLiteral("%1 is not a configuration file").arg(path);
        return false;
    }
    SystemLayout read;
    const QStringList found = VisFile::read(ini, read);
    layout = read;
    if (problems != nullptr)
        *problems = found;
    return true;
}

// If the existing file cannot be loaded, nothing is written and the error comes from that load.
bool VisFile::save(const QString& path, const SystemLayout& layout, QString* error)
{
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    write(ini, layout);
    return ini.save(path, error);
}

} // namespace lumetra::config
