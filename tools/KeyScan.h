#pragma once

#include "KeyMatcher.h"
#include "core/store/Outcome.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace lexivane {

// How many parts to read a dictionary file of this size in, on this many cores.
// Every part opens its own connection and so derives the key once more (about
// 30 ms of a core), which only pays where each part has many pages to decrypt.
int keyScanParts(qint64 fileBytes, int cores);

// Hands every key of the dictionary file that the search rules accept to onKey,
// in record order, on the caller's thread; nothing else of the file is kept.
// With more than one part, the table is split by rowid and the parts are read by
// as many connections at once, each on a thread of its own.
Status scanMatchingKeys(const QString& path, KeyMatcher::Mode mode,
                        const QString& loweredTermOrPattern, int parts,
                        const std::function<void(QByteArrayView)>& onKey);

// Makes the test a key must pass, once for each connection of a scan.
using KeyFilterFactory = std::function<std::function<bool(QByteArrayView)>()>;

// The same scan with any test of a key (as the file holds it, UTF-8).
Status scanKeys(const QString& path, const KeyFilterFactory& makeFilter, int parts,
                const std::function<void(QByteArrayView)>& onKey);

} // namespace lexivane
