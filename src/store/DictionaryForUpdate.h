#pragma once

#include "DictionaryPath.h"
#include "Outcome.h"

namespace lexivane {

// The file an update of the dictionary at lookupPath writes (see updateTarget).
// When that is the user's copy of the system copy, the copy is made first: written
// under a temporary name in the user's data folder and renamed into place, so no
// half-copied dictionary is ever seen. A copy that appeared meanwhile is kept and
// written instead. The system copy is only ever read.
Outcome<QString> dictionaryForUpdate(const QString& lookupPath, const DictionaryPlaces& places);

} // namespace lexivane
