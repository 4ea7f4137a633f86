#pragma once

#include "identificationresult.h"
#include "versioncheck.h"

#include <QStringList>

namespace lumetra::maintenance {

// The units a full identification asked, as a plain-text table: one line of headers ("unit",
// "address", "identity", "version", "out of date"), then one line per unit in the order asked,
// the columns padded to their widest entry. A unit that did not answer shows "----"; its version
// and verdict "-". A unit whose kind has no firmware file is never out of date ("no file").
QStringList identificationTable(const QList<IdentifiedUnit>& units, const FileVersions& files);

} // namespace lumetra::maintenance
