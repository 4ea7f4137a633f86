#pragma once

#include <QString>

namespace lumetra::graphics {

// The first of base_1.ext, base_2.ext ... base_9999.ext that does not exist in the folder, for a
// default name "base.ext"; empty when all are taken.
QString UniqueName(const QString& folder, const QString& defaultName);

} // namespace lumetra::graphics
