/*
 * Makes the ShownPage values that the home pane's trail records, and keeps that trail for Back and
 * Forward. Each factory sets only the fields its kind uses and leaves the rest at their defaults,
 * so the defaulted equality compares pages by what they show. asLive and asSavedCopy switch an
 * entry between its two forms. PageTrail keeps its pages oldest first, with current_ as the index
 * of the page on screen and -1 while the trail is empty.
 */
#include "ShownPage.h"

namespace lexivane {

ShownPage liveEntry(const QString& keyword, const QString& address, std::optional<qsizetype> record)
{
    ShownPage page;
    page.kind = ShownPage::Kind::LiveEntry;
    page.keyword = keyword;
    page.record = record;
    page.address = address;
    return page;
}

ShownPage webPage(const QString& address, ShownPage::Kind kind)
{
    ShownPage page;
    page.kind = kind;
    page.address = address;
    return page;
}

ShownPage ownPage(const QString& keyword, const QString& html, std::optional<qsizetype> record)
{
    ShownPage page;
    page.kind = ShownPage::Kind::OwnPage;
    page.keyword = keyword;
    page.record = record;
    page.html = html;
    return page;
}

ShownPage asLive(ShownPage page)
{
    page.kind = ShownPage::Kind::LiveEntry;
    page.savedAt = {};
    page.afterFailedLoad = false;
    return page;
}

ShownPage asSavedCopy(ShownPage page, const QDateTime& savedAt, bool afterFailedLoad)
{
    page.kind = ShownPage::Kind::SavedCopy;
    page.savedAt = savedAt;
    page.afterFailedLoad = afterFailedLoad;
    return page;
}

void PageTrail::push(ShownPage page)
{
    // On an empty trail current_ is -1, so this erases from the start, which is nothing.
    pages_.erase(pages_.begin() + (current_ + 1), pages_.end());
    pages_.push_back(std::move(page));
    // Only one page was added, so dropping the oldest one keeps the trail at kMaxPages or fewer.
    if (size() > kMaxPages)
        pages_.erase(pages_.begin());
    current_ = size() - 1;
}

void PageTrail::replaceCurrent(ShownPage page)
{
    // With nothing on screen, replacing means showing the first page.
    if (current_ < 0)
        return push(std::move(page));
    pages_[std::size_t(current_)] = std::move(page);
}

const ShownPage* PageTrail::back()
{
    if (!canGoBack())
        return nullptr;
    // The returned pointer stays valid only until the next push, which may move the vector's
    // elements.
    return &pages_[std::size_t(--current_)];
}

const ShownPage* PageTrail::forward()
{
    if (!canGoForward())
        return nullptr;
    return &pages_[std::size_t(++current_)];
}

const ShownPage* PageTrail::current() const
{
    return current_ < 0 ? nullptr : &pages_[std::size_t(current_)];
}

} // namespace lexivane
