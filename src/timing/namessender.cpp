#include "namessender.h"

#include "bankheader.h"
#include "cp1252.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tglmod.h"
#include "tsa.h"

#include <QFileInfo>

namespace lumetra::timing {

QString NamesProgramName(const QString& sheetFile)
{
    return QFileInfo(sheetFile).completeBaseName() + QStringLiteral(".prg");
}

template <class Operation>
bool NamesSender::start(Operation& op)
{
    failure_ = Failure::None;
    return config::Started(op, prompter_, failure_);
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

bool NamesSender::LoadNamesFile(const QByteArray& image, const QString& sheetFile)
{
    device::BankOperation op(guard_, settings_);
    if (!start(op))
        return false;
    device::TGLMOD& glmod = op.engine();
    glmod.Bank = NamesBank;
    // The names serve every display size: the header says 1 x 1.
    glmod.ModulesAcross = 1;
    glmod.ModulesDown = 1;
    const quint32 fileTime = device::PackFileTime(QFileInfo(sheetFile).lastModified());
    if (!glmod.SendFile(image, device::ToCp1252(NamesProgramName(sheetFile)), fileTime)) {
        failure_ = Failure::Reply;
        return false;
    }
    return true;
}

bool NamesSender::ReadNamesFile(StoredNamesFile& stored)
{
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
    if (received == 0 || header.Name.isEmpty())
        return true;
    stored.fileName = header.Name;
    const double usage = glmod.BankCapacity > 0 ? header.Size * 100.0 / glmod.BankCapacity : 0.0;
    stored.info = QString::number(usage, 'f', 2) + QStringLiteral(" %    -");
    if (!glmod.ReceiveFile(stored.image)) {
        failure_ = Failure::Reply;
        return false;
    }
    return true;
}

} // namespace lumetra::timing
