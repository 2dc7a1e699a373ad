#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace lexivane {

class EntryOnScreen;
class HistoryAndFavorites;
class Settings;

// The one recorder of the history: every window's entry model tells it the
// entries the user asked to read, and it records each once, as Keep History says.
class EntriesRead final : public QObject
{
    Q_OBJECT
public:
    EntriesRead(HistoryAndFavorites& lists, const Settings& settings, QObject* parent = nullptr)
        : QObject(parent), lists_(lists), settings_(settings)
    {
    }
    void listenTo(EntryOnScreen& shown);

private:
    HistoryAndFavorites& lists_;
    const Settings& settings_;
};

// Add to Favorites as every window offers it: it acts on the window's entry on
// screen and on nothing else.
struct FavoriteToggle
{
    // An entry is on screen.
    bool enabled = false;
    // It is a favorite.
    bool checked = false;
};
FavoriteToggle favoriteToggleFor(const EntryOnScreen& shown, const HistoryAndFavorites& lists);

// Adds the entry on screen to the favorites or removes it; its keyword and
// whether it was added, nothing on a page that is no entry.
struct FavoriteToggled
{
    QString keyword;
    bool added = false;
};
std::optional<FavoriteToggled> toggleFavoriteOnScreen(const EntryOnScreen& shown,
                                                      HistoryAndFavorites& lists);

} // namespace lexivane
