#include "LookupDictionary.h"

#include <numeric>

namespace lexivane {

namespace {

DictionaryView emptyView()
{
    static const DictionaryView empty{std::make_shared<const DictionarySnapshot>(),
                                      std::make_shared<const LoweredKeys>()};
    return empty;
}

} // namespace

LookupDictionary::LookupDictionary(QString path) : reader_(std::move(path)), view_(emptyView()) {}

void LookupDictionary::replace(QString path)
{
    *this = LookupDictionary(std::move(path));
}

DictionaryView LookupDictionary::current()
{
    auto snapshot = reader_.current();
    if (!snapshot) {
        lastError_ = snapshot.error();
        view_ = emptyView();
        return view_;
    }
    lastError_.clear();
    if (*snapshot != view_.snapshot) {
        view_.snapshot = *snapshot;
        view_.lowered = std::make_shared<const LoweredKeys>(LoweredKeys::from(**snapshot));
    }
    return view_;
}

std::vector<qsizetype> allRows(const DictionaryView& view)
{
    std::vector<qsizetype> rows(size_t(view.size()));
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return rows;
}

} // namespace lexivane
