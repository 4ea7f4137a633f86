// decode: a captured byte stream, frame by frame.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "framedecoder.h"

#include "userfile.h"

#include <QFile>

namespace lumetra::cli {

int RunDecode(CliSession& session, CliArguments& args)
{
    const bool hex = args.takeFlag(QStringLiteral("--hex"));
    const QString path = args.takePositional(QStringLiteral("FILE"), false);
    if (!args.finish())
        return session.usageFailed(args.error());
    QByteArray stream;
    if (path.isEmpty() || path == QLatin1String("-")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            return session.usageFailed(QStringLiteral("cannot read the standard input: %1").arg(input.errorString()));
        stream = input.readAll();
    } else if (QString error; !config::ReadUserFile(path, stream, error)) {
        return session.usageFailed(error);
    }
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
