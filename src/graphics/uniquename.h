#pragma once

#include <QString>

namespace lumetra::graphics {

// The first of base_1.ext, base_2.ext ... base_9999.ext that does not exist in the folder, for a
// default name "base.ext"; empty when all are taken.
QString uniqueName(const QString& folder, const QString& defaultName);

// Whether `fileName` names a file of a folder by its bare name: no folder part ('/' or '\'), no
// drive, not absolute, not "." or "..". Names from files or typed by the operator that are not
// bare would reach files elsewhere.
bool isBareFileName(const QString& fileName);
// What the operator is told of a name that is no bare file name: the words asked for, and why.
QString noFileNameMessage(const QString& typed);

} // namespace lumetra::graphics
