#pragma once

#include "DictionaryPath.h"
#include "Outcome.h"

namespace lexivane {

// The file an update of the dictionary at lookupPath writes (see updateTarget).
// When that is the user's copy of the system copy, the copy is made first: read
// through the store as one commit left it, written under a temporary name in the
// user's data folder and linked into place, so no half-copied dictionary is ever
// seen. A copy that appeared meanwhile is kept and written instead. The system copy
// is only ever read.
Outcome<QString> dictionaryForUpdate(const QString& lookupPath, const DictionaryPlaces& places);

// The copy itself: systemCopy as one commit left it, at userCopy, unless a file is
// there by the time the copy is done (that one is kept).
Status makeUserCopy(const QString& systemCopy, const QString& userCopy);

} // namespace lexivane
