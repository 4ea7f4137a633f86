/*
 * Sends the brightness level or the scroll speed to all units as one text line in a guarded
 * operation. Both public calls go through send(), which opens the operation, sends the line and
 * posts a status notice.
 */
#include "levelsender.h"

#include "operationguard.h"
#include "operationstart.h"
#include "tsa.h"

#include <QByteArray>

namespace lumetra::text {

bool LevelSender::send(const char* text, int brightness, int height, const QString& done)
{
    device::DisplayOperation op(guard_, {Address, TimeOut, Tries});
    // When the operation cannot start, nothing is sent and false is returned.
    if (!device::operationStarted(op, prompter_))
        return false;
    op.engine().SendTextLine(text, EveryUnit, false, brightness, height);
    prompter_.notice(done);
    return true;
}

bool LevelSender::sendLevel(int brightness, int height)
{
    // An empty text carries only the level and the height.
    return send("", brightness, height, QStringLiteral("Brightness level %1 sent").arg(brightness));
}

bool LevelSender::sendScrollSpeed(int speed, int brightness, int height)
{
    // The speed goes as its decimal digits. The temporary byte array lives until send returns,
    // because that call ends the full expression.
    return send(QByteArray::number(speed).constData(), brightness, height,
                QStringLiteral("Scroll speed %1 sent").arg(speed));
}

} // namespace lumetra::text
