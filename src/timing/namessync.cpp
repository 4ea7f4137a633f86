#include "namessync.h"

#include "namesbuild.h"
#include "namessender.h"
#include "operationguard.h"
#include "tsa.h"

#include <QDateTime>
#include <QFileInfo>

namespace lumetra::timing {

QString NamesSync::StatusText(Status status)
{
    switch (status) {
    case Status::Idle:
        return {};
    case Status::Sending:
        return QStringLiteral("Sending file ...");
    case Status::Sent:
        return QStringLiteral("File has been sent");
    case Status::Failed:
        return QStringLiteral("Communication error");
    case Status::Unreadable:
        return QStringLiteral("Error loading file");
    }
    return {};
}

qint64 NamesSync::FileAge(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    return info.lastModified().toMSecsSinceEpoch();
}

void NamesSync::CHSincroClick(bool on)
{
    enabled_ = on;
    age_ = -1;
    if (!on)
        show(Status::Idle);
}

void NamesSync::show(Status status)
{
    status_ = status;
    if (statusChanged)
        statusChanged(status);
}

void NamesSync::Step()
{
    if (!enabled_ || guard_.Busy() || !settings)
        return;
    const NamesSettings current = settings();
    const qint64 age = FileAge(current.sheetFile);
    // A spreadsheet that is missing (being saved, or moved away) sends nothing.
    if (age < 0 || age == age_)
        return;
    show(Status::Sending);
    const NamesBuild build = NamesBuild::FromSettings(current, font_);
    if (!build.read || build.image.isEmpty()) {
        // Read again only once the file changes: it may be half written now.
        age_ = age;
        show(Status::Unreadable);
        return;
    }
    if (!send(build.image)) {
        show(Status::Failed);
        return;
    }
    age_ = age;
    show(Status::Sent);
}

bool NamesSync::send(const QByteArray& image)
{
    for (int attempt = 1; attempt <= OpenAttempts; ++attempt) {
        device::DisplayOperation op(guard_, {NamesSender::Address, NamesSender::TimeOut, NamesSender::Tries});
        if (op.refused())
            return false;
        if (!op.opened())
            continue;
        return op.engine().SendMemoryStream(image, NamesSender::NamesArea);
    }
    return false;
}

} // namespace lumetra::timing
