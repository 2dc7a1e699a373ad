/*
 * Fills the main window's list from the dictionary at load, reporting an unreadable file in a
 * message box, and lists every keyword again whenever the search box goes blank.
 */
#include "KeywordListing.h"

#include "core/lookup/LookupDictionary.h"
#include "core/platform/Desktop.h"
#include "ui/mainwindow/MainWindow.h"

#include <QLoggingCategory>

namespace lexivane {

namespace {

// Messages below warning level are off by default, so the count logged below shows only when this
// category is enabled.
Q_LOGGING_CATEGORY(lcKeywordList, "lexivane.lookup", QtWarningMsg)

} // namespace

void loadKeywordList(MainWindow& mainWindow, LookupDictionary& dictionary, Desktop& desktop)
{
    const DictionaryView view = dictionary.current();
    if (!dictionary.lastError().isEmpty()) {
        desktop.showMessage(
            QStringLiteral("The dictionary %1 cannot be read: %2.\rLexivane runs without "
                           "keywords until the file is replaced.")
                .arg(dictionary.path(), dictionary.lastError()),
            MessageIcon::Error);
    }
    // The view is loaded even after an error, so the window shows whatever the view holds.
    mainWindow.load(view);
    qCInfo(lcKeywordList, "%lld keywords listed from %s",
           static_cast<long long>(mainWindow.listedKeywordCount()),
           qUtf8Printable(dictionary.path()));
}

void listEveryKeywordForABlankBox(MainWindow& mainWindow, LookupDictionary& dictionary)
{
    // The dictionary is captured by reference, so it must outlive the window; current() is read at
    // each blanking.
    QObject::connect(
        &mainWindow, &MainWindow::searchBoxBlank, &mainWindow,
        [&mainWindow, &dictionary] { mainWindow.showAllKeywords(dictionary.current()); });
}

} // namespace lexivane
