/*
 * Builds the View menu's actions on the main window. placeChoices adds one checkable action per
 * settings choice that names an action, kept in step with the settings both ways. The constructor
 * then adds the zoom and find actions, which act on the active browser child window. Each zoom
 * step is a function from the current factor to the next, so zoomTo applies any of them the same
 * way and stores the result in the settings. A change to PagesFillWindow makes the browser windows
 * refit.
 */
#include "ViewCommand.h"

#include "core/platform/Settings.h"
#include "core/platform/ZoomSteps.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>

namespace lexivane {

namespace {

// A zoom step that ignores the current factor, so Actual Size turns any zoom, say 1.5, back into
// 1.0.
double actualSize(double)
{
    return 1.0;
}

} // namespace

ViewCommand::ViewCommand(MainWindow& mainWindow, BrowserWindows& browsers, Settings& settings)
    : QObject(&mainWindow), browsers_(browsers), settings_(settings)
{
    placeChoices(mainWindow);
    // Each command becomes an action owned by this object, named so it can be found by object
    // name, given its shortcuts and slot, and placed by the main window.
    const auto command = [this, &mainWindow](const char* name, const QString& caption,
                                             const QList<QKeySequence>& keys,
                                             MainWindow::Place where, auto run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, run);
        mainWindow.place(a, where);
    };
    using Place = MainWindow::Place;
    command("zoomInAction", QStringLiteral("Zoom &In"),
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            Place::ViewZoom, [this] { zoomTo(zoomedIn); });
    command("zoomOutAction", QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
            Place::ViewZoom, [this] { zoomTo(zoomedOut); });
    command("actualSizeAction", QStringLiteral("A&ctual Size"),
            {QKeySequence(Qt::CTRL | Qt::Key_0)}, Place::ViewZoom, [this] { zoomTo(actualSize); });
    command("findInPageAction", QStringLiteral("&Find in Page..."),
            {QKeySequence(Qt::CTRL | Qt::Key_F)}, Place::ViewFind, [this] {
                // With no active browser window, Find does nothing.
                if (BrowserChildWindow* window = browsers_.activeWindow())
                    window->showFindBar();
            });
    connect(&settings, &Settings::changed, this, [this](Settings::Value which) {
        if (which == Settings::Value::PagesFillWindow)
            browsers_.refitWindows();
    });
}

void ViewCommand::placeChoices(MainWindow& mainWindow)
{
    for (const Settings::Choice& row : Settings::choices()) {
        // A choice with no action name gets no View item.
        if (row.actionName.isEmpty())
            continue;
        auto* a = new QAction(row.caption.toString(), this);
        a->setObjectName(row.actionName.toString());
        a->setCheckable(true);
        a->setChecked(settings_.choice(row.which));
        // Copied out of the row so each lambda keeps its own choice after the loop moves on.
        const Settings::Value which = row.which;
        // Toggling writes the choice straight to the settings, which then emit changed for it.
        connect(a, &QAction::toggled, this,
                [this, which](bool checked) { settings_.setChoice(which, checked); });
        // A choice changed elsewhere shows here too.
        connect(&settings_, &Settings::changed, a,
                [this, a, which] { a->setChecked(settings_.choice(which)); });
        // F9: no other key of the window or its panes has it.
        if (which == Settings::Value::ReaderView)
            a->setShortcut(QKeySequence(Qt::Key_F9));
        mainWindow.place(a, MainWindow::Place::ViewChoices);
    }
}

void ViewCommand::zoomTo(double (*step)(double))
{
    BrowserChildWindow* window = browsers_.activeWindow();
    // With no active browser window, neither a window nor the saved zoom changes.
    if (!window)
        return;
    // step computes the new factor from the window's current one; actualSize gives 1.0 whatever
    // the window had.
    const double factor = step(window->zoomFactor());
    window->setZoomFactor(factor);
    // The next window the program opens starts at this zoom, in this run and the next.
    settings_.setZoomFactor(factor);
}

} // namespace lexivane
