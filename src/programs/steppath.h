#pragma once

#include <QString>

namespace lumetra::programs {

// Where a step's page file lies: a step names a file of the images folder by its bare name, since
// a program file may have been written on another computer. A name with a folder part ('/' or
// '\'), an absolute one, or "." or "..", would read a file from elsewhere: it is refused with a
// message (the build puts the step's row and name in front of it), and the path is empty.
QString stepPath(const QString& folder, const QString& fileName, QString& error);

} // namespace lumetra::programs
