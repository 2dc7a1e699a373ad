#include "LookupDictionary.h"

#include <numeric>

namespace lexivane {

namespace {

DictionaryView emptyView()
{
    static const auto lowered = std::make_shared<const LoweredKeys>();
    static const auto accentFree = std::make_shared<const AccentFreeKeys>(lowered);
    static const DictionaryView empty{std::make_shared<const DictionarySnapshot>(), lowered,
                                      accentFree,
                                      std::make_shared<const StemmedKeys>(lowered, accentFree)};
    return empty;
}

} // namespace

const LoweredKeys& AccentFreeKeys::get() const
{
    std::call_once(made_, [this] { keys_ = lowered_->withoutAccents(); });
    return keys_;
}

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
        view_ = viewOf(*snapshot);
    }
    return view_;
}

DictionaryView viewOf(std::shared_ptr<const DictionarySnapshot> snapshot)
{
    auto lowered = std::make_shared<const LoweredKeys>(LoweredKeys::from(*snapshot));
    auto accentFree = std::make_shared<const AccentFreeKeys>(lowered);
    auto stems = std::make_shared<const StemmedKeys>(lowered, accentFree);
    return {std::move(snapshot), std::move(lowered), std::move(accentFree), std::move(stems)};
}

std::vector<qsizetype> allRows(const DictionaryView& view)
{
    std::vector<qsizetype> rows(size_t(view.size()));
    std::iota(rows.begin(), rows.end(), qsizetype(0));
    return rows;
}

} // namespace lexivane
