#pragma once

#include "FavoritesFile.h"

#include <QString>
#include <functional>

namespace lexivane {

// The History and Favorites commands that go through the desktop's dialogs and
// messages: clearing the history after asking, exporting and importing favorites.

class Desktop;
class HistoryAndFavorites;
class Settings;
struct FileDialogRequest;

inline const QString kClearHistoryQuestion =
    QStringLiteral("Remove every keyword from the history?");
inline const QString kExportFavoritesTitle = QStringLiteral("Export Favorites");
inline const QString kImportFavoritesTitle = QStringLiteral("Import Favorites");
inline const QString kFavoritesFileFilter = QStringLiteral("Tab-separated text (*.tsv *.txt)");
inline const QString kAllFilesFilter = QStringLiteral("All files (*)");
inline const QString kFavoritesFileName = QStringLiteral("lexivane-favorites.txt");

// Asks first; true when the history was cleared.
bool clearHistoryAfterAsking(Desktop& desktop, HistoryAndFavorites& lists);

// The dialogs of both start in the folder last used for favorites (kept in the
// settings), at first in the user's home folder.
FileDialogRequest favoritesDialog(const QString& title, const Settings& settings);

// The Save dialog, then the favorites written to the chosen file, and a message
// that says what was written or why nothing was.
void exportFavorites(Desktop& desktop, const HistoryAndFavorites& lists, Settings& settings);

// The Open dialog for favorites; the chosen file's folder is kept for the next
// time. Empty when none was chosen.
QString chooseFavoritesToImport(Desktop& desktop, Settings& settings);

// The Open dialog, then the favorites read from the chosen file added, and a
// message that says what was added, left out and not read, or why nothing was.
void importFavorites(Desktop& desktop, HistoryAndFavorites& lists, Settings& settings,
                     const std::function<bool(const QString&)>& inDictionary);
// The end of that, once the chosen file at path has been read (off the interface
// thread, readFavoritesFile): the favorites added and, once the history file has
// them or has said why not, the message. desktop must outlive lists' writes.
void finishFavoritesImport(Desktop& desktop, HistoryAndFavorites& lists, const QString& path,
                           const Outcome<FavoritesFileContents>& read,
                           const std::function<bool(const QString&)>& inDictionary);

} // namespace lexivane
