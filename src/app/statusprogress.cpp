/*
 * Starts hidden, at most 200 pixels wide, with a range of 0 to 100.
 */
#include "statusprogress.h"

namespace lumetra::app {

StatusProgress::StatusProgress(QWidget* parent) : QProgressBar(parent)
{
    setObjectName(QStringLiteral("ProgressBar1"));
    setMaximumWidth(200);
    setRange(0, 100);
    hide();
}

} // namespace lumetra::app
