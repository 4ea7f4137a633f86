#pragma once

#include "programstep.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumetra::programs {

// Program files (".prg"): one step a line, "file/C<seconds>/E<0|1>/M<effect>/S<speed>", lines
// ended by CR LF, in the images folder of the display's geometry beside the pages they show.
//
// The grid reader, the writer and the build reader treat missing or malformed fields each their
// own way: a time that is not a number is 1 in the grid, 3 when written and 2 when built, so a
// program behaves differently before and after it is saved. Stored programs rely on it; it is
// kept.
class ProgramFile {
public:
    static constexpr auto Extension = ".prg";

    // The lines of the grid's rows that name a file, in row order (the writer).
    static QStringList BuildProgramLines(const QList<StepRow>& rows);
    // The grid's rows for a program's lines (the grid reader). Lines that are blank are removed
    // from `lines`, so that they are gone at the next save.
    static QList<StepRow> LoadProgramGrid(QStringList& lines);
    // A line as a program is built from it (the build reader).
    static ProgramStep ParseStepLine(const QString& line);
    // The step's file name and the fields after it ("C5/E1/M0/S3"). The name is the text before the
    // first '/', unless that names no page (".txt", ".bmp") and a later field does: then the name
    // held a folder part ("sub/a.bmp", "../a.txt", "/etc/a.txt") and is given whole, so that the
    // grid shows it and the build refuses it, instead of a step of "sub", "..", or nothing, that
    // would be left out unseen.
    static QString stepFields(const QString& line, QString& fileName);
    // Whether a step's file name names a page: ".txt" or ".bmp" in any case. Only those written in
    // lower case are built, but a path to any of them is refused.
    static bool namesPage(const QString& fileName);

    // The file of program `name` in `folder`: "name.prg", or the file whose extension differs in
    // case only ("name.PRG", copied from elsewhere), as listed.
    static QString fileNameOf(const QString& folder, const QString& name);

    // The program's lines; false with a message that names the file when it cannot be read.
    static bool Read(const QString& path, QStringList& lines, QString& error);
    // Writes the lines, Windows-1252 with CR LF, replacing the file whole or not at all.
    static bool Write(const QString& path, const QStringList& lines, QString& error);
};

// The files of `folder` that match `mask` ("*.prg"), hidden ones too, by name; with the folder in
// front when `withPath`.
QStringList ListFiles(const QString& folder, const QString& mask, bool withPath);

} // namespace lumetra::programs
