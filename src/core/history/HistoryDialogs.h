#pragma once

#include "FavoritesFile.h"

#include <QString>
#include <functional>

namespace lexivane {

// The History and Favorites commands that go through the desktop's dialogs and
// messages: clearing the history after asking, exporting and importing favorites.

class Desktop;
class HistoryAndFavorites;

inline const QString kClearHistoryQuestion =
    QStringLiteral("Remove every keyword from the history?");
inline const QString kExportFavoritesTitle = QStringLiteral("Export Favorites");
inline const QString kFavoritesFileName = QStringLiteral("lexivane-favorites.txt");

// Asks first; true when the history was cleared.
bool clearHistoryAfterAsking(Desktop& desktop, HistoryAndFavorites& lists);

// The Save dialog, then the favorites written to the chosen file, and a message
// that says what was written or why nothing was.
void exportFavorites(Desktop& desktop, const HistoryAndFavorites& lists);

// The Open dialog, then the favorites read from the chosen file added, and a
// message that says what was added, left out and not read, or why nothing was.
void importFavorites(Desktop& desktop, HistoryAndFavorites& lists,
                     const std::function<bool(const QString&)>& inDictionary);
// The end of that, once the chosen file at path has been read (off the interface
// thread, readFavoritesFile): the favorites added and the message.
void finishFavoritesImport(Desktop& desktop, HistoryAndFavorites& lists, const QString& path,
                           const Outcome<FavoritesFileContents>& read,
                           const std::function<bool(const QString&)>& inDictionary);

} // namespace lexivane
