#pragma once

#include "DictionaryEntry.h"
#include "Outcome.h"

#include <vector>

namespace lexivane {

// Writes a new dictionary or update file holding these records in this order. The
// file appears whole or not at all: it is written beside its final name and moved
// there at the end. An existing file is never overwritten.
Status writeNewDictionary(const QString& path, const std::vector<DictionaryEntry>& entries);

} // namespace lexivane
