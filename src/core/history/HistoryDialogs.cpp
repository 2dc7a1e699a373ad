#include "HistoryDialogs.h"

#include "FavoritesFile.h"
#include "HistoryAndFavorites.h"
#include "core/platform/Desktop.h"

#include <QFileInfo>

namespace lexivane {

bool clearHistoryAfterAsking(Desktop& desktop, HistoryAndFavorites& lists)
{
    if (desktop.showMessage(kClearHistoryQuestion, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return false;
    lists.clearHistory();
    return true;
}

void exportFavorites(Desktop& desktop, const HistoryAndFavorites& lists)
{
    const QString path = desktop.chooseFileToSave(kExportFavoritesTitle, kFavoritesFileName);
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    if (Status written = writeFavoritesFile(path, lists.favorites()); !written) {
        desktop.showMessage(favoritesExportFailure(name, written.error()), MessageIcon::Error);
        return;
    }
    desktop.showMessage(favoritesExportReport(name, lists.favorites().size()));
}

void importFavorites(Desktop& desktop, HistoryAndFavorites& lists,
                     const std::function<bool(const QString&)>& inDictionary)
{
    const QString path = desktop.chooseFileToOpen();
    if (path.isEmpty())
        return;
    finishFavoritesImport(desktop, lists, path, readFavoritesFile(path), inDictionary);
}

void finishFavoritesImport(Desktop& desktop, HistoryAndFavorites& lists, const QString& path,
                           const Outcome<FavoritesFileContents>& read,
                           const std::function<bool(const QString&)>& inDictionary)
{
    const QString name = QFileInfo(path).fileName();
    if (!read) {
        desktop.showMessage(favoritesImportFailure(name, read.error()), MessageIcon::Error);
        return;
    }
    const FavoritesImport imported = lists.importFavorites(read->favorites, inDictionary);
    desktop.showMessage(favoritesImportReport(name, *read, imported));
}

} // namespace lexivane
