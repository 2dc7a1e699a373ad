#pragma once

#include <QString>
#include <optional>

namespace lexivane {

// One row of the table occult. A field that holds no value at all (SQL NULL)
// is std::nullopt, which is not the same as an empty text.
struct DictionaryEntry
{
    std::optional<QString> Key;
    std::optional<QString> Link;
    std::optional<QString> Names;

    friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};

} // namespace lexivane
