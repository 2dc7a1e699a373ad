#pragma once

#include "LookupRequestServer.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

namespace lexivane {

class MainWindow;
class SearchCommand;

// The terms given to the program on a command line, its own start's or a later
// start's: each is put into the main window's search box and looked up by the
// command Enter runs there, one after the other, and the window is brought to the front. A
// term waits while a modal window (a message, About, the update's dialogs) is
// open, and while the main window is not up yet; it is then looked up, none lost.
// A term for the look-up popup waits for nothing: it goes out as popupRequested.
class TermHandOver final : public QObject
{
    Q_OBJECT
public:
    explicit TermHandOver(QObject* parent = nullptr);

    // Takes the terms of later starts at socketPath (SingleInstance).
    bool listen(const QString& socketPath);
    void enqueue(const QString& term);
    // Terms are looked up in this window, by its search box's command, from now
    // on. When the window unloads, the program is on its way out: later starts are
    // no longer taken, and terms still waiting are dropped.
    void attach(MainWindow& mainWindow, SearchCommand& search);

Q_SIGNALS:
    // A term waits for a main window that is not up: a program that shows only
    // the popup is asked to bring its main window.
    void mainWindowWanted();
    // A later start asks for the term in the look-up popup.
    void popupRequested(const QString& term);

private:
    void lookUpWaitingTerms();
    void lookUp(const QString& term);
    void detach();

    LookupRequestServer server_;
    QPointer<MainWindow> mainWindow_;
    QPointer<SearchCommand> search_;
    QQueue<QString> waiting_;
    // Checks again, while terms wait, whether the modal window has closed.
    QTimer retry_;
    bool lookingUp_ = false;
};

} // namespace lexivane
