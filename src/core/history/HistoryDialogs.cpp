/*
 * Runs the History and Favorites commands that need the user: each asks through the Desktop's
 * dialogs or messages first and returns quietly when the user declines or picks no file. Export
 * writes the in-memory favorites straight to the chosen file. Import reads the chosen file, passes
 * what it read to HistoryAndFavorites, and reports once that call's callback runs. The folder of
 * any chosen file is stored in Settings, so the next dialog opens there.
 */
#include "HistoryDialogs.h"

#include "FavoritesFile.h"
#include "HistoryAndFavorites.h"
#include "core/platform/Desktop.h"
#include "core/platform/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace lexivane {

bool clearHistoryAfterAsking(Desktop& desktop, HistoryAndFavorites& lists)
{
    // Any answer but Yes, including closing the message, leaves the history as it is and returns
    // false.
    if (desktop.showMessage(kClearHistoryQuestion, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return false;
    lists.clearHistory();
    return true;
}

namespace {

void rememberFolder(Settings& settings, const QString& chosenFile)
{
    // For a chosen "/home/u/docs/fav.txt" this is "/home/u/docs". It is stored only if it exists
    // as a folder.
    const QFileInfo folder(QFileInfo(chosenFile).absolutePath());
    if (folder.isDir())
        settings.setFavoritesFolder(folder.absoluteFilePath());
}

} // namespace

FileDialogRequest favoritesDialog(const QString& title, const Settings& settings)
{
    const QString folder = settings.favoritesFolder();
    // The suggested file name is left empty here and set afterwards by exportFavorites.
    return {title,
            {kFavoritesFileFilter, kAllFilesFilter},
            folder.isEmpty() ? QDir::homePath() : folder,
            {}};
}

void exportFavorites(Desktop& desktop, const HistoryAndFavorites& lists, Settings& settings)
{
    FileDialogRequest request = favoritesDialog(kExportFavoritesTitle, settings);
    request.suggestedName = kFavoritesFileName;
    const QString path = desktop.chooseFileToSave(request);
    if (path.isEmpty())
        return;
    // The folder is kept before the write, so it is remembered even when writing then fails.
    rememberFolder(settings, path);
    // Messages name only the file, not its whole path.
    const QString name = QFileInfo(path).fileName();
    if (Status written = writeFavoritesFile(path, lists.favorites()); !written) {
        desktop.showMessage(favoritesExportFailure(name, written.error()), MessageIcon::Error);
        return;
    }
    desktop.showMessage(favoritesExportReport(name, lists.favorites().size()));
}

QString chooseFavoritesToImport(Desktop& desktop, Settings& settings)
{
    const QString path = desktop.chooseFileToOpen(favoritesDialog(kImportFavoritesTitle, settings));
    if (!path.isEmpty())
        rememberFolder(settings, path);
    return path;
}

void importFavorites(Desktop& desktop, HistoryAndFavorites& lists, Settings& settings,
                     const std::function<bool(const QString&)>& inDictionary)
{
    const QString path = chooseFavoritesToImport(desktop, settings);
    if (path.isEmpty())
        return;
    finishFavoritesImport(desktop, lists, path, readFavoritesFile(path), inDictionary);
}

void finishFavoritesImport(Desktop& desktop, HistoryAndFavorites& lists, const QString& path,
                           const Outcome<FavoritesFileContents>& read,
                           const std::function<bool(const QString&)>& inDictionary)
{
    const QString name = QFileInfo(path).fileName();
    // A file that could not be read adds nothing and shows only the reason.
    if (!read) {
        desktop.showMessage(favoritesImportFailure(name, read.error()), MessageIcon::Error);
        return;
    }
    // Said once the file has them, or has said why not.
    lists.importFavorites(read->favorites, inDictionary,
                          [&desktop, name, contents = *read](const FavoritesImport& imported) {
                              // The name and the read contents are captured by value, so the
                              // report does not rely on this call's locals when the callback runs.
                              // Any record not stored turns it into an error; for example,
                              // notStored 2 shows MessageIcon::Error.
                              desktop.showMessage(favoritesImportReport(name, contents, imported),
                                                  imported.notStored > 0
                                                      ? MessageIcon::Error
                                                      : MessageIcon::Information);
                          });
}

} // namespace lexivane
