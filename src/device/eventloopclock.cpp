#include "eventloopclock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace lumetra::device {

EventLoopClock::EventLoopClock()
{
    elapsed_.start();
}

qint64 EventLoopClock::now() const
{
    return elapsed_.elapsed();
}

void EventLoopClock::sleep(int ms)
{
    if (ms <= 0)
        return;
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void EventLoopClock::pump()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

} // namespace lumetra::device
