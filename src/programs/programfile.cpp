#include "programfile.h"

#include "cp1252.h"
#include "userfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lumetra::programs {

namespace {

// One or more characters, each 0..9.
bool AllDigits(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString Field(const QString& line, int index)
{
    return line.section(QLatin1Char('/'), index, index);
}

// How many of the line's '/'-separated fields its file name takes: one, unless the first does
// not name a page and a later one does ("sub/a.bmp/C5", "../a.txt/C5", "/etc/a.txt/C5"): then
// the name is a path, its '/' taken for the fields' separator, and it runs to that field.
int NameFields(const QStringList& fields)
{
    if (ProgramFile::NamesPage(fields.value(0)))
        return 1;
    for (int i = 1; i < fields.size(); ++i)
        if (ProgramFile::NamesPage(fields[i]))
            return i + 1;
    return 1;
}

// The grid reader's value: the text after the first `letter` of the field, in either case, trimmed.
QString GridValue(const QString& field, QChar letter)
{
    const qsizetype at = field.indexOf(letter, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : field.mid(at + 1).trimmed();
}

// The build reader's value: the second piece of the field split at `letter`, up to its next
// occurrence.
QString BuildValue(const QString& field, QChar letter)
{
    return field.section(letter, 1, 1);
}

int NumberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return AllDigits(text) && ok ? value : fallback;
}

} // namespace

bool ProgramFile::NamesPage(const QString& fileName)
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
                     (AllDigits(row.Time) ? row.Time : QStringLiteral("3")) +
                     (row.Cancel == QLatin1String("NO") ? QStringLiteral("/E0") : QStringLiteral("/E1")) +
                     QStringLiteral("/M") + (AllDigits(row.Effect) ? row.Effect : QStringLiteral("0")) +
                     QStringLiteral("/S") + (AllDigits(row.Speed) ? row.Speed : QStringLiteral("3")));
    }
    return lines;
}

QList<StepRow> ProgramFile::LoadProgramGrid(QStringList& lines)
{
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    QList<StepRow> rows;
    for (const QString& line : lines) {
        StepRow row;
        const QString rest = StepFields(line, row.File);
        row.File = row.File.trimmed();
        const QString time = GridValue(Field(rest, 0), u'C');
        row.Time = AllDigits(time) ? time : QStringLiteral("1");
        row.Cancel = GridValue(Field(rest, 1), u'E') == QLatin1String("0") ? QStringLiteral("NO")
                                                                           : QStringLiteral("YES");
        const QString effect = GridValue(Field(rest, 2), u'M');
        row.Effect = AllDigits(effect) ? effect : QStringLiteral("0");
        const QString speed = GridValue(Field(rest, 3), u'S');
        row.Speed = AllDigits(speed) ? speed : QStringLiteral("3");
        rows.append(row);
    }
    return rows;
}

QString ProgramFile::StepFields(const QString& line, QString& fileName)
{
    const QStringList fields = line.split(QLatin1Char('/'));
    const int taken = NameFields(fields);
    fileName = fields.mid(0, taken).join(QLatin1Char('/'));
    return fields.mid(taken).join(QLatin1Char('/'));
}

ProgramStep ProgramFile::ParseStepLine(const QString& line)
{
    ProgramStep step;
    const QString rest = StepFields(line, step.FileName);
    step.Time = NumberOr(BuildValue(Field(rest, 0), u'C'), 2);
    step.CancelPrevious = BuildValue(Field(rest, 1), u'E').trimmed() == QLatin1String("1");
    step.Effect = NumberOr(BuildValue(Field(rest, 2), u'M').trimmed(), 0);
    step.Speed = NumberOr(BuildValue(Field(rest, 3), u'S').trimmed(), 3);
    return step;
}

bool ProgramFile::Read(const QString& path, QStringList& lines, QString& error)
{
    QByteArray data;
    if (!files::ReadUserFile(path, data, error))
        return false;
    lines.clear();
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(device::FromCp1252(line));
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
        data += device::ToCp1252(line) + "\r\n";
    return files::WriteUserFile(path, data, error);
}

QString ProgramFile::FileNameOf(const QString& folder, const QString& name)
{
    const QString wanted = name + QLatin1String(Extension);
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
