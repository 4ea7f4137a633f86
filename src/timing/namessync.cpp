/*
 * Runs the automatic resend of the names file. Each Step compares the spreadsheet's modification
 * time with the one last handled, and when it differs it builds the image, hands the build to
 * built and sends it through a NamesSender whose prompter stays silent. age_ holds the handled
 * time, retryAt_ delays the next try after a failed send, and enabled_ is checked again after the
 * send returns.
 */
#include "namessync.h"

#include "clock.h"
#include "namesbuild.h"
#include "namessender.h"
#include "operationguard.h"
#include "prompter.h"

#include <QDateTime>
#include <QFileInfo>

namespace lumetra::timing {

namespace {

// The synchronisation tells its state in its status, never in a message box.
class QuietPrompter : public device::Prompter {
public:
    void message(const QString&) override {}
    // Every question is answered No and every file dialog returns no name, so no operation waits
    // for a person.
    Answer question(const QString&, bool) override { return Answer::No; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

} // namespace

NamesSync::NamesSync(device::OperationGuard& guard, device::Clock& clock, const ledfont::LedFont& font)
    : guard_(guard), clock_(clock),
      font_(font), operation_{NamesSender::Address, NamesSender::TimeOut, NamesSender::Tries}
{
}

QString NamesSync::statusText(Status status)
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
    case Status::Refused:
        return QStringLiteral("Not sent: names hold characters the display cannot show");
    }
    return {};
}

qint64 NamesSync::fileAge(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    return info.lastModified().toMSecsSinceEpoch();
}

void NamesSync::CHSincroClick(bool on)
{
    enabled_ = on;
    // age_ of -1 matches no file's age, so the next tick sends whatever the time; retryAt_ 0 drops
    // a pending delay.
    age_ = -1;
    retryAt_ = 0;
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
    // Nothing happens while off, while another operation holds the guard, before settings is set,
    // or until a failed send's delay has run out.
    if (!enabled_ || guard_.Busy() || !settings || clock_.now() < retryAt_)
        return;
    const NamesSettings current = settings();
    const qint64 age = fileAge(current.sheetFile);
    // A spreadsheet that is missing (being saved, or moved away) sends nothing.
    if (age < 0 || age == age_)
        return;
    show(Status::Sending);
    const NamesBuild build = NamesBuild::fromSettings(current, font_);
    if (built)
        built(build);
    // What cannot be sent as it is waits for the next change of the file.
    if (!build.read || build.image.isEmpty() || (strict && !build.unshowable.isEmpty())) {
        age_ = age;
        // Refused only when the file was read and gave an image, so the strict check alone stopped
        // it; otherwise Unreadable.
        show(build.read && !build.image.isEmpty() ? Status::Refused : Status::Unreadable);
        return;
    }
    const bool sent = send(build.image);
    if (!enabled_) {
        // Turned off while it was sending.
        show(Status::Idle);
        return;
    }
    if (!sent) {
        // age_ keeps its old value, so once RetryMs has passed the same file counts as changed and
        // is sent again.
        retryAt_ = clock_.now() + RetryMs;
        show(Status::Failed);
        return;
    }
    age_ = age;
    show(Status::Sent);
}

bool NamesSync::send(const QByteArray& image)
{
    QuietPrompter quiet;
    NamesSender sender(guard_, quiet);
    sender.setSettings(operation_);
    // Only a link that could not be opened is tried again at once, up to three times; Busy or a
    // refused transfer ends the send.
    for (int attempt = 1; attempt <= OpenAttempts; ++attempt) {
        if (sender.SendNamesFile(image))
            return true;
        if (sender.failure() != NamesSender::Failure::Link)
            return false;
    }
    return false;
}

} // namespace lumetra::timing
