/*
 * Measures time from its own construction with a monotonic timer and reads wall-clock time for
 * dates. Waiting runs a local event loop when a Qt application object exists and a plain thread
 * sleep otherwise.
 */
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

QDateTime EventLoopClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

void EventLoopClock::wait(int ms)
{
    // Without an application object there is no event loop to run, so the thread simply sleeps for
    // the whole wait.
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    // A precise timer ends the loop close to the requested millisecond instead of rounding to a
    // coarser timer granularity.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void EventLoopClock::dispatch()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

} // namespace lumetra::device
