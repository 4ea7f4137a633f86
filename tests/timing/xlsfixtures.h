#pragma once

// What the .xls tests share: the Python oracles (xlrd reads what we write, xlwt writes what we
// read: Debian python3-xlrd and python3-xlwt, run by /usr/bin/python3) and a walk over the
// records of a workbook stream.

#include "sheet.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace lumetra::testing {

// A text cell, and a number cell with the text a reader gives for it.
inline timing::SheetCell T(const QString& text)
{
    return {text, std::nullopt};
}

inline timing::SheetCell N(double number, const QString& text)
{
    return {text, number};
}

// Why the Python oracle cannot run (empty when it can): no /usr/bin/python3, or no xlrd and xlwt.
inline QString pythonOracleMissing()
{
    static const QString missing = [] {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral("import xlrd, xlwt")});
        if (!python.waitForFinished(10000))
            return QStringLiteral("/usr/bin/python3 does not run (scripts/install-deps.sh installs it)");
        if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
            return QStringLiteral(
                "python3-xlrd or python3-xlwt is not installed (scripts/install-deps.sh installs them)");
        return QString();
    }();
    return missing;
}

// Runs `script` with `arguments`; its standard output, or a failure naming what went wrong.
inline bool runPython(const QString& script, const QStringList& arguments, QByteArray& output,
                      QString& failure)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(20000)) {
        failure = QStringLiteral("python did not finish");
        python.kill();
        python.waitForFinished();
        return false;
    }
    output = python.readAllStandardOutput();
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        failure = QStringLiteral("python failed: ") + QString::fromUtf8(python.readAllStandardError());
        return false;
    }
    return true;
}

struct BiffRecord {
    quint16 type;
    qsizetype at; // where its header starts in the stream
    QByteArray body;
};

// The records of a workbook stream, in order; a record cut short ends the list.
inline QList<BiffRecord> biffRecords(const QByteArray& stream)
{
    QList<BiffRecord> records;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        if (at + 4 + length > stream.size())
            break;
        records.append({type, at, stream.mid(at + 4, length)});
        at += 4 + length;
    }
    return records;
}

// The stream with a FILEPASS record (XOR obfuscation, as a workbook saved with a password has it)
// after the first BOF, and the worksheet's offset in BOUNDSHEET moved to match. The records after
// it are left readable: a reader must refuse the file for the password alone.
inline QByteArray withPassword(QByteArray stream)
{
    const QByteArray filePass = QByteArray::fromHex("2f000600"
                                                    "0000"
                                                    "3412"
                                                    "7856");
    const qsizetype afterBof = 4 + qFromLittleEndian<quint16>(stream.constData() + 2);
    stream.insert(afterBof, filePass);
    for (const BiffRecord& record : biffRecords(stream)) {
        if (record.type == 0x0085) {
            char* offset = stream.data() + record.at + 4;
            qToLittleEndian(qFromLittleEndian<quint32>(offset) + quint32(filePass.size()), offset);
        }
    }
    return stream;
}

} // namespace lumetra::testing
