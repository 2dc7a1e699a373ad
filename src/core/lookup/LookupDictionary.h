#pragma once

#include "MatchingRules.h"
#include "core/store/DictionaryReader.h"

#include <memory>

namespace lexivane {

// What the lookup commands work on: the dictionary's keywords and links in record
// order, with their lower-cased form for matching. Never null: an unreadable
// dictionary gives an empty one.
struct DictionaryView
{
    std::shared_ptr<const DictionarySnapshot> snapshot;
    std::shared_ptr<const LoweredKeys> lowered;

    qsizetype size() const { return snapshot->size(); }
};

// The dictionary file as the lookup commands see it, read again only when the file
// has changed since the last command. The running program holds the one instance
// and lends it to the windows and commands.
class LookupDictionary
{
public:
    explicit LookupDictionary(QString path);

    // Lookups read another file from now on (an update that had to copy the
    // system's dictionary writes the user's copy).
    void replace(QString path);

    // The dictionary as the file holds it now. On failure the view is empty and
    // lastError() says why.
    DictionaryView current();
    const QString& lastError() const { return lastError_; }
    bool readable() const { return lastError_.isEmpty(); }
    const QString& path() const { return reader_.path(); }

private:
    DictionaryReader reader_;
    DictionaryView view_;
    QString lastError_;
};

std::vector<qsizetype> allRows(const DictionaryView& view);

} // namespace lexivane
