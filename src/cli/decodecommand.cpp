// decode: a captured byte stream, frame by frame.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "framedecoder.h"

#include "userfile.h"

#include <cctype>

namespace lumetra::cli {

namespace {

// A capture of a day at 9600 baud fits many times over.
constexpr qint64 CaptureLimit = 64 * 1024 * 1024;

} // namespace

int runDecode(CliSession& session, CliArguments& args)
{
    const bool hex = args.takeFlag(QStringLiteral("--hex"));
    const QString path = args.takePositional(QStringLiteral("FILE"), false);
    if (!args.finish())
        return session.usageFailed(args.error());
    QByteArray stream;
    if (QString error; !files::readUserFileOrStandardInput(path.isEmpty() ? QStringLiteral("-") : path,
                                                           stream, error, CaptureLimit))
        return session.usageFailed(error);
    if (hex) {
        QByteArray digits = stream;
        // Removing the prefixes lets "0x1A, 0x2B" pass the check as "1A, 2B"; commas and
        // whitespace are allowed here and then skipped by fromHex.
        digits.replace("0x", "").replace("0X", "");
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const char c = digits[i];
            // The reported position is 1-based and counts within the text after the prefixes were
            // removed, quoting up to 12 characters from there.
            if (!std::isxdigit(static_cast<unsigned char>(c)) &&
                !std::isspace(static_cast<unsigned char>(c)) && c != ',')
                return session.usageFailed(QStringLiteral("%1 is not hex: \"%2\" at character %3")
                                               .arg(path.isEmpty() ? QStringLiteral("the input") : path)
                                               .arg(QString::fromLatin1(digits.mid(i, 12)).simplified())
                                               .arg(i + 1));
        }
        stream = QByteArray::fromHex(digits);
    }
    QTextStream& out = session.out();
    // Each frame advances by its own length; an incomplete tail is printed as raw bytes and ends
    // the listing.
    for (qsizetype at = 0; at < stream.size();) {
        const device::DecodedFrame frame = device::decodeFrame(QByteArrayView(stream).sliced(at));
        if (frame.kind == device::DecodedFrame::Kind::Incomplete) {
            out << "incomplete: " << device::readableBytes(QByteArrayView(stream).sliced(at)) << '\n';
            break;
        }
        out << device::describeFrame(frame) << '\n';
        at += frame.length;
    }
    out.flush();
    return Success;
}

} // namespace lumetra::cli
