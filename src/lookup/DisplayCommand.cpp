#include "DisplayCommand.h"

#include "LookupMessages.h"
#include "MainWindow.h"
#include "browser/BrowserWindows.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace lexivane {

DisplayCommand::DisplayCommand(MainWindow& mainWindow, BrowserWindows& browsers)
    : QObject(&mainWindow), mainWindow_(mainWindow), browsers_(browsers)
{
    connect(mainWindow.displayButton, &QPushButton::clicked, this, &DisplayCommand::runFromButton);
    // The list's own double-click signal needs an item under the mouse; a double
    // click anywhere in the list counts, an empty list included.
    mainWindow.keywordList->viewport()->installEventFilter(this);
}

bool DisplayCommand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow_.keywordList->viewport() &&
        event->type() == QEvent::MouseButtonDblClick)
        runFromDoubleClick();
    return QObject::eventFilter(watched, event);
}

void DisplayCommand::runFromButton()
{
    if (mainWindow_.webSearchOption->isChecked()) {
        browsers_.openWebSearch(mainWindow_.searchBox->text());
        return;
    }
    // Only a box with nothing at all in it counts as empty here.
    if (mainWindow_.searchBox->text().isEmpty()) {
        mainWindow_.listAllKeywords();
        mainWindow_.context().desktop.showMessage(kEmptyTermMessage);
        mainWindow_.searchBox->setFocus();
        return;
    }
    showSelectedEntry(Trigger::Button);
}

void DisplayCommand::runFromDoubleClick()
{
    showSelectedEntry(Trigger::DoubleClick);
}

void DisplayCommand::showSelectedEntry(Trigger trigger)
{
    // The selection, not the typed text, decides the entry.
    const int row = mainWindow_.selectedKeywordRow();
    if (row >= 0)
        mainWindow_.searchBox->setText(mainWindow_.keywordListModel->keyword(row));

    const QString text = mainWindow_.searchBox->text();
    const QString term = exactTerm(text);
    AppContext& context = mainWindow_.context();
    context.pendingHomeAddress = trigger == Trigger::Button ? term : trimSpaces(text).toString();

    const DictionaryView view = mainWindow_.dictionary().current();
    const qsizetype found = firstEqualKey(*view.lowered, term);
    const std::optional<QString> link =
        found >= 0 ? view.snapshot->link(found) : std::optional<QString>();
    if (link)
        context.pendingHomeAddress = *link;

    // An empty list means not found. So does a list that holds no record of the
    // term, or a record with no address: the term itself is not sent to the pane.
    if (mainWindow_.keywordListModel->count() == 0 || !link) {
        reportNotFound();
        return;
    }
    browsers_.navigateHome(context.pendingHomeAddress);
    browsers_.showHome();
    browsers_.hideWebSearch();
}

void DisplayCommand::reportNotFound()
{
    mainWindow_.context().desktop.showMessage(kKeywordNotFoundMessage);
    mainWindow_.searchBox->setFocus();
}

} // namespace lexivane
