#include "EntriesRead.h"

#include "HistoryAndFavorites.h"
#include "core/pages/EntryOnScreen.h"
#include "core/platform/Settings.h"

namespace lexivane {

void EntriesRead::listenTo(EntryOnScreen& shown)
{
    connect(&shown, &EntryOnScreen::entryRead, this, [this](const ShownPage& entry) {
        lists_.record(entry.keyword, entry.address, settings_.keepHistory());
    });
}

FavoriteToggle favoriteToggleFor(const EntryOnScreen& shown, const HistoryAndFavorites& lists)
{
    const std::optional<ShownPage> entry = shown.entry();
    return {entry.has_value(), entry && lists.isFavorite(entry->keyword)};
}

std::optional<FavoriteToggled> toggleFavoriteOnScreen(const EntryOnScreen& shown,
                                                      HistoryAndFavorites& lists)
{
    const std::optional<ShownPage> entry = shown.entry();
    if (!entry)
        return std::nullopt;
    return FavoriteToggled{entry->keyword, lists.toggleFavorite(entry->keyword, entry->address)};
}

} // namespace lexivane
