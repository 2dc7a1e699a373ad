#pragma once

#include "LinkSet.h"
#include "core/store/Database.h"

namespace lexivane {

// The links of the dictionary that are among `wanted`, read in one pass over its
// records that keeps nothing else: memory grows with `wanted`, not with the
// dictionary. Records whose Key is null count too: their links are in the file.
// Every field of every record is read on the way, so a dictionary that cannot be
// read whole fails here.
Outcome<LinkSet> readDictionaryLinks(Database& dictionary, const LinkSet& wanted);

} // namespace lexivane
