#include "EntryOnScreen.h"

#include <QUrl>

namespace lexivane {

void EntryOnScreen::show(ShownPage page, Showing showing)
{
    const bool read = showing == Showing::Read && page.isEntry();
    // An entry shown over the same address reached as a plain web page (a home
    // window opened on it, a link followed to it) is that page, not one more step.
    const ShownPage* now = trail_.current();
    if (now && page.isEntry() && now->kind == ShownPage::Kind::WebPage &&
        QUrl(now->address).matches(QUrl(page.address), QUrl::StripTrailingSlash))
        trail_.replaceCurrent(std::move(page));
    else
        trail_.push(std::move(page));
    if (read)
        Q_EMIT entryRead(*trail_.current());
    Q_EMIT changed();
}

void EntryOnScreen::replaceCurrent(ShownPage page)
{
    trail_.replaceCurrent(std::move(page));
    Q_EMIT changed();
}

void EntryOnScreen::clear()
{
    trail_ = PageTrail();
    Q_EMIT changed();
}

std::optional<ShownPage> EntryOnScreen::back()
{
    const ShownPage* page = trail_.back();
    if (!page)
        return std::nullopt;
    ShownPage copy = *page;
    Q_EMIT changed();
    return copy;
}

std::optional<ShownPage> EntryOnScreen::forward()
{
    const ShownPage* page = trail_.forward();
    if (!page)
        return std::nullopt;
    ShownPage copy = *page;
    Q_EMIT changed();
    return copy;
}

std::optional<ShownPage> EntryOnScreen::entry() const
{
    const ShownPage* current = trail_.current();
    if (current && current->isEntry())
        return *current;
    return std::nullopt;
}

} // namespace lexivane
