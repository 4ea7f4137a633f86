/*
 * Moves the names image to the display, either written straight into memory area 7 or stored as a
 * program file in bank 17, and reads the bank's copy back. Each public method opens one guarded
 * operation through start, which clears failure_ and hands it to device::operationStarted. After
 * the link is open, a transfer the display refuses sets Failure::Reply. The bank file's name is
 * derived from the spreadsheet's file name by programNameOf, which replaces what a bank's name
 * cannot hold; namesProgramNameNote puts the reasons into words.
 */
#include "namessender.h"

#include "bankheader.h"
#include "cp1252.h"
#include "nameslist.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tglmod.h"
#include "tsa.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace lumetra::timing {

namespace {

constexpr auto ProgramSuffix = ".prg";
// The longest name a bank's header holds.
constexpr qsizetype BankNameLength = 126;

// What a bank's name holds in place of a character it cannot: the letter without its accent, a
// letter of its own by its usual Latin spelling, else "_"; never a character of 0x80 or above.
QString standIn(char32_t c)
{
    // The table covers letters that NFD does not split into a base letter and an accent, such as
    // Ł, Æ or ß.
    static const QHash<char32_t, QString> Letters{
        {U'Ł', "L"},  {U'ł', "l"},  {U'Ø', "O"},  {U'ø', "o"},  {U'Đ', "D"},  {U'đ', "d"},  {U'Ð', "D"},
        {U'ð', "d"},  {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'ß', "ss"}, {U'Þ', "Th"},
        {U'þ', "th"}, {U'ı', "i"},  {U'Ħ', "H"},  {U'ħ', "h"},  {U'Ŧ', "T"},  {U'ŧ', "t"},
    };
    if (const auto it = Letters.constFind(c); it != Letters.constEnd())
        return *it;
    // NFD splits an accented letter into its base and combining marks: "É" becomes "E" plus an
    // acute accent.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    const char16_t base = decomposed.isEmpty() ? 0 : decomposed.front().unicode();
    // A size above 1 means the character did decompose; the base is kept only when it is printable
    // ASCII, so anything else becomes "_".
    if (decomposed.size() > 1 && base > 0x20 && base < 0x7F)
        return QString(QChar(base));
    return QStringLiteral("_");
}

struct ProgramName {
    QString name;
    bool replaced = false;  // a character the bank cannot hold
    bool firstHigh = false; // a first character of 0x80 or above, which reads as an erased bank
    bool cut = false;
};

ProgramName programNameOf(const QString& sheetFile)
{
    ProgramName made;
    // completeBaseName drops only the last suffix: "race.final.xls" gives "race.final".
    const QString base = QFileInfo(sheetFile).completeBaseName().normalized(QString::NormalizationForm_C);
    QString fit;
    for (const char32_t c : base.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const QByteArray byte = device::toCp1252(one);
        // A character is held when it survives the round trip through Windows-1252; one the
        // conversion cannot encode comes back as something else. Control characters are never
        // held.
        const bool holds = !NamesList::isControl(c) && device::fromCp1252(byte) == one;
        // Only the first character placed in fit is tested for 0x80 and above: "Étape" starts with
        // É, so it becomes "E" and firstHigh is set, while "Réunion" keeps its é.
        const bool high = holds && fit.isEmpty() && quint8(byte[0]) >= 0x80;
        if (holds && !high) {
            fit += one;
            continue;
        }
        made.replaced = made.replaced || !holds;
        made.firstHigh = made.firstHigh || high;
        fit += standIn(c);
    }
    // The room left before ".prg" is 126 - 4 = 122 characters.
    const qsizetype room = BankNameLength - qsizetype(qstrlen(ProgramSuffix));
    if (fit.size() > room) {
        fit.truncate(room);
        made.cut = true;
    }
    made.name = fit + QLatin1String(ProgramSuffix);
    return made;
}

} // namespace

QString namesProgramName(const QString& sheetFile)
{
    return programNameOf(sheetFile).name;
}

QString namesProgramNameNote(const QString& sheetFile)
{
    // The name is built once, and every reason that applies is collected, so a note can join two
    // or three of them with "; ".
    const ProgramName made = programNameOf(sheetFile);
    QStringList why;
    if (made.replaced)
        why.append(QStringLiteral("a bank's name holds Windows-1252 characters only"));
    if (made.firstHigh)
        why.append(
            QStringLiteral("a bank's name starting with a character above 127 reads as an erased bank"));
    if (made.cut)
        why.append(QStringLiteral("a bank's name holds at most %1 characters").arg(BankNameLength));
    if (why.isEmpty())
        return {};
    return QStringLiteral("\"%1\" is stored in bank %2 as \"%3\": %4")
        .arg(QFileInfo(sheetFile).fileName(), QString::number(NamesSender::NamesBank), made.name,
             why.join(QStringLiteral("; ")));
}

template <class Operation> bool NamesSender::start(Operation& op)
{
    // Clearing failure_ first keeps an earlier press's failure from being reported for this one.
    failure_ = Failure::None;
    return device::operationStarted(op, prompter_, failure_);
}

bool NamesSender::SendNamesFile(const QByteArray& image)
{
    device::DisplayOperation op(guard_, settings_);
    if (!start(op))
        return false;
    if (!op.engine().SendMemoryStream(image, NamesArea)) {
        failure_ = Failure::Reply;
        return false;
    }
    return true;
}

bool NamesSender::loadNamesFile(const QByteArray& image, const QString& sheetFile)
{
    device::BankOperation op(guard_, settings_);
    if (!start(op))
        return false;
    device::TGLMOD& glmod = op.engine();
    glmod.Bank = NamesBank;
    // The names serve every display size: the header says 1 x 1.
    glmod.ModulesAcross = 1;
    glmod.ModulesDown = 1;
    // The stored file carries the spreadsheet's modification time, not the time of the send.
    const quint32 fileTime = device::packFileTime(QFileInfo(sheetFile).lastModified());
    // The name was already made of Windows-1252 characters, so converting it to bytes does not
    // lose any.
    if (!glmod.SendFile(image, device::toCp1252(namesProgramName(sheetFile)), fileTime)) {
        failure_ = Failure::Reply;
        return false;
    }
    return true;
}

bool NamesSender::readNamesFile(StoredNamesFile& stored)
{
    // stored is reset before anything else, so every early return leaves an empty result rather
    // than an earlier read.
    stored = {};
    device::BankOperation op(guard_, settings_);
    if (!start(op))
        return false;
    device::TGLMOD& glmod = op.engine();
    glmod.Bank = NamesBank;
    if (!glmod.RequestHeader(NamesBank - 1)) {
        failure_ = Failure::Reply;
        return false;
    }
    int received = 0;
    glmod.ParseReply(received);
    const device::BankEntry header = device::DecodeFileHeader(glmod.ReplyData);
    // Nothing received, or a header without a name, counts as an empty bank: true is returned with
    // fileName left empty.
    if (received == 0 || header.Name.isEmpty())
        return true;
    stored.fileName = header.Name;
    // Usage is the file's size as a share of the bank: 256 bytes of 65536 gives "0.39 %"; a
    // capacity of 0 gives 0 instead of a division by zero.
    const double usage = glmod.BankCapacity > 0 ? header.Size * 100.0 / glmod.BankCapacity : 0.0;
    stored.info = QString::number(usage, 'f', 2) + QStringLiteral(" %    -");
    if (!glmod.ReceiveFile(stored.image)) {
        failure_ = Failure::Reply;
        return false;
    }
    return true;
}

} // namespace lumetra::timing
