#include "LookupMessages.h"

#include "MainWindow.h"

namespace lexivane {

void askForSearchTerm(MainWindow& mainWindow)
{
    mainWindow.context().desktop.showMessage(kEmptyTermMessage);
    mainWindow.focusSearchBox();
}

void reportKeywordNotFound(MainWindow& mainWindow)
{
    mainWindow.context().desktop.showMessage(kKeywordNotFoundMessage);
    mainWindow.focusSearchBox();
}

} // namespace lexivane
