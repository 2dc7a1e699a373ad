#pragma once

#include "core/lookup/LookupDictionary.h"

#include <cstdio>
#include <optional>

namespace lexivane::bench {

// The view of the dictionary a benchmark was given, or none once the reason it
// cannot be read (or holds no keyword) has been printed.
inline std::optional<DictionaryView> benchedView(LookupDictionary& dictionary, const char* path)
{
    DictionaryView view = dictionary.current();
    if (!dictionary.lastError().isEmpty() || view.size() == 0) {
        std::fprintf(stderr, "cannot read %s: %s\n", path, qPrintable(dictionary.lastError()));
        return std::nullopt;
    }
    return view;
}

} // namespace lexivane::bench
