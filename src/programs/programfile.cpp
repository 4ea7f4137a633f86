#include "programfile.h"

#include "cp1252.h"
#include "userfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lumetra::programs {

namespace {

// One or more characters, each 0..9.
bool allDigits(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString fieldAt(const QString& line, int index)
{
    return line.section(QLatin1Char('/'), index, index);
}

// How many of the line's '/'-separated fields its file name takes: one, unless the first does
// not name a page and a later one does ("sub/a.bmp/C5", "../a.txt/C5", "/etc/a.txt/C5"): then
// the name is a path, its '/' taken for the fields' separator, and it runs to that field.
int nameFields(const QStringList& fields)
{
    if (ProgramFile::namesPage(fields.value(0)))
        return 1;
    for (int i = 1; i < fields.size(); ++i)
        if (ProgramFile::namesPage(fields[i]))
            return i + 1;
    return 1;
}

// The grid reader's value: the text after the first `letter` of the field, in either case, trimmed.
QString gridValue(const QString& field, QChar letter)
{
    const qsizetype at = field.indexOf(letter, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : field.mid(at + 1).trimmed();
}

// The build reader's value: the second piece of the field split at `letter`, up to its next
// occurrence.
QString buildValue(const QString& field, QChar letter)
{
    return field.section(letter, 1, 1);
}

int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return allDigits(text) && ok ? value : fallback;
}

} // namespace

bool ProgramFile::namesPage(const QString& fileName)
{
    const QString trimmed = fileName.trimmed();
    return trimmed.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ||
           trimmed.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
}

QStringList ProgramFile::BuildProgramLines(const QList<StepRow>& rows)
{
    QStringList lines;
    for (const StepRow& row : rows) {
        if (row.File.isEmpty())
            continue;
        lines.append(row.File + QStringLiteral("/C") +
                     (allDigits(row.Time) ? row.Time : QStringLiteral("3")) +
                     (row.Cancel == QLatin1String("NO") ? QStringLiteral("/E0") : QStringLiteral("/E1")) +
                     QStringLiteral("/M") + (allDigits(row.Effect) ? row.Effect : QStringLiteral("0")) +
                     QStringLiteral("/S") + (allDigits(row.Speed) ? row.Speed : QStringLiteral("3")));
    }
    return lines;
}

QList<StepRow> ProgramFile::LoadProgramGrid(QStringList& lines)
{
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    QList<StepRow> rows;
    for (const QString& line : lines) {
        StepRow row;
        const QString rest = stepFields(line, row.File);
        row.File = row.File.trimmed();
        const QString time = gridValue(fieldAt(rest, 0), u'C');
        row.Time = allDigits(time) ? time : QStringLiteral("1");
        row.Cancel = gridValue(fieldAt(rest, 1), u'E') == QLatin1String("0") ? QStringLiteral("NO")
                                                                             : QStringLiteral("YES");
        const QString effect = gridValue(fieldAt(rest, 2), u'M');
        row.Effect = allDigits(effect) ? effect : QStringLiteral("0");
        const QString speed = gridValue(fieldAt(rest, 3), u'S');
        row.Speed = allDigits(speed) ? speed : QStringLiteral("3");
        rows.append(row);
    }
    return rows;
}

QString ProgramFile::stepFields(const QString& line, QString& fileName)
{
    const QStringList fields = line.split(QLatin1Char('/'));
    const int taken = nameFields(fields);
    fileName = fields.mid(0, taken).join(QLatin1Char('/'));
    return fields.mid(taken).join(QLatin1Char('/'));
}

ProgramStep ProgramFile::ParseStepLine(const QString& line)
{
    ProgramStep step;
    const QString rest = stepFields(line, step.FileName);
    step.Time = numberOr(buildValue(fieldAt(rest, 0), u'C'), 2);
    step.CancelPrevious = buildValue(fieldAt(rest, 1), u'E').trimmed() == QLatin1String("1");
    step.Effect = numberOr(buildValue(fieldAt(rest, 2), u'M').trimmed(), 0);
    step.Speed = numberOr(buildValue(fieldAt(rest, 3), u'S').trimmed(), 3);
    return step;
}

bool ProgramFile::Read(const QString& path, QStringList& lines, QString& error)
{
    QByteArray data;
    if (!files::readUserFile(path, data, error))
        return false;
    lines.clear();
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(device::fromCp1252(line));
    }
    // The last line's end leaves an empty piece behind it, which is no line of the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

bool ProgramFile::Write(const QString& path, const QStringList& lines, QString& error)
{
    QByteArray data;
    for (const QString& line : lines)
        data += device::toCp1252(line) + "\r\n";
    return files::writeUserFile(path, data, error);
}

QString ProgramFile::fileNameOf(const QString& folder, const QString& name)
{
    QString wanted = name + QLatin1String(Extension);
    if (QFileInfo(QDir(folder).filePath(wanted)).isFile())
        return wanted;
    for (const QString& listed : ListFiles(folder, wanted, false))
        if (listed.compare(wanted, Qt::CaseInsensitive) == 0)
            return listed;
    return wanted;
}

QStringList ListFiles(const QString& folder, const QString& mask, bool withPath)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString& name :
         dir.entryList({mask}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        files.append(withPath ? dir.filePath(name) : name);
    return files;
}

} // namespace lumetra::programs
