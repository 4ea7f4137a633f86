// decode: a captured byte stream, frame by frame.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "framedecoder.h"

#include <QFile>

namespace lumetra::cli {

int RunDecode(CliSession& session, CliArguments& args)
{
    const bool hex = args.takeFlag(QStringLiteral("--hex"));
    const QString path = args.takePositional(QStringLiteral("FILE"), false);
    if (!args.finish())
        return session.usageFailed(args.error());
    QFile file;
    const bool opened = path.isEmpty() || path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                                    : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        return session.usageFailed(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray stream = file.readAll();
    if (hex) {
        QByteArray digits = stream;
        digits.replace("0x", "").replace("0X", "");
        stream = QByteArray::fromHex(digits);
    }
    QTextStream& out = session.out();
    for (qsizetype at = 0; at < stream.size();) {
        const device::DecodedFrame frame = device::DecodeFrame(QByteArrayView(stream).sliced(at));
        if (frame.kind == device::DecodedFrame::Kind::Incomplete) {
            out << "incomplete: " << device::ReadableBytes(QByteArrayView(stream).sliced(at)) << '\n';
            break;
        }
        out << device::DescribeFrame(frame) << '\n';
        at += frame.length;
    }
    out.flush();
    return Success;
}

} // namespace lumetra::cli
