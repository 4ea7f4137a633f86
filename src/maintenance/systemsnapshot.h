#pragma once

#include "systemimage.h"
#include "versioncheck.h"

#include <QString>
#include <QStringList>

namespace lumetra::maintenance {

// "System.ini": who answered before an update, kept until a run ends with every unit answering,
// so that an update interrupted by a power cut or a failure is found and completed by the next run.
// Section "System": "KzPower_k" (k = 0..3), "KzCpu_d" (d = 0..9) and "GMX_d_m" (m = 0..5), each
// the unit's identity text, empty where nothing answered.

// Writes the snapshot atomically: a power cut while it is written leaves the old file or the new
// one, never half of one. False, with the reason, when it cannot be written.
bool WriteSnapshot(const QString& path, const SystemImage& image, QString* error = nullptr);
// The snapshot the file holds; a missing file or key reads as a unit that did not answer.
SystemImage ReadSnapshot(const QString& path);

// Which kinds still have every unit that answered in the snapshot: a kind is not the same when one
// of its units has a text in the snapshot and none now.
KindFlags CompareSystems(const SystemImage& snapshot, const SystemImage& current);

// The units that answered in the snapshot and answer no more: "power box 2", "display 3",
// "LED module 2.3".
QStringList vanishedUnits(const SystemImage& snapshot, const SystemImage& current);

} // namespace lumetra::maintenance
