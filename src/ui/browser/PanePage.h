#pragma once

#include "core/pages/LoadReports.h"
#include "core/pages/LocalPages.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <chrono>
#include <optional>

class QWebEngineView;

namespace lexivane {

// The page behind every browser pane. It holds the one navigation rule of the
// program (AddressPolicy): the main frame goes only where that rule allows,
// whether the program or a page asked for it.
class PanePage final : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit PanePage(QObject* parent = nullptr);

    // Loads the address when the rule allows it; otherwise the page stays as it is.
    bool open(const QString& address);
    // Shows a page the program made (LocalPages).
    void showLocalPage(const QString& html);
    // Shows a saved copy (an MHTML file of the saved folder) with its scripts off;
    // they come back on with the next page shown.
    void showSavedCopy(const QString& filePath);

Q_SIGNALS:
    // A link on one of the program's own pages was chosen.
    // from: the position a paged list starts at (0 for the first page).
    void localCommandChosen(const QString& command, const QString& argument, int from);
    // A web address could not be loaded for a network reason: no such host, no
    // answer, a refused or broken connection, a bad certificate. A page that a
    // server answered with, error or not, is shown as it came.
    void networkLoadFailed(const QUrl& url);
    // A web address loaded without an error.
    void webLoadSucceeded(const QUrl& url);
    // The user followed a link (or sent a form) to another page, in the main frame.
    void linkFollowed(const QUrl& url);
    // The page's document is parsed (its images may still be loading), whether its
    // own scripts run or not.
    void documentReady();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;

private:
    void allowScripts(bool allowed);
    // Every page the program shows is asked for here.
    void askFor(const QUrl& url);
    // Loads the page asked for while a load was being stopped.
    void loadAfterStop();

    // The folder of the last saved copy shown: while one of its copies is in the
    // pane, no frame of it goes to any other local file.
    QString savedFolder_;
    LoadReports loads_;
    // The page asked for while the engine ends the load it was told to stop.
    std::optional<QUrl> afterStop_;
    QTimer endOfStopped_;
    static constexpr std::chrono::milliseconds kEndOfStoppedWait{1000};
    // What the program's own script world writes to the console when a document
    // is ready; the page's scripts cannot know it, so cannot fake the notice.
    QString readyNotice_;
};

// A browser pane named for its window's control, with a PanePage behind it.
QWebEngineView* newPane(const QString& name, QWidget* parent);

// Opens an address in a pane made by newPane.
bool openInPane(QWebEngineView& pane, const QString& address);

} // namespace lexivane
