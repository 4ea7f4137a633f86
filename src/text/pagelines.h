#pragma once

#include <QByteArrayView>

namespace lumetra::text {

// Calls `visit` with each line of a page as a view into it, without its line end ("\n" or "\r\n"):
// a page of megabytes is walked without copying it line by line.
template <class Visit> void forEachLine(QByteArrayView page, Visit visit)
{
    for (qsizetype start = 0; start <= page.size();) {
        qsizetype end = page.indexOf('\n', start);
        if (end < 0)
            end = page.size();
        QByteArrayView line = page.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        visit(line);
    }
}

} // namespace lumetra::text
