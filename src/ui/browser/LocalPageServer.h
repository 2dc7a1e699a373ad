#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <map>

class QPalette;
class QWebEngineProfile;

namespace lexivane {

struct PageColours;

// Makes lexivane: known to the web engine; must run before the application
// object exists.
void registerLocalScheme();

// Serves the pages the program generates under lexivane:page/N from memory. One
// per profile; the most recent pages are kept, so that Back and Reload find them.
class LocalPageServer final : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    // The profile's server, installed on first use.
    static LocalPageServer& of(QWebEngineProfile& profile);

    // The address a pane loads to show the page.
    QUrl publish(const QString& html);
    // Drops a page no pane will load again.
    void withdraw(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    // The page's number in an address of publish(); 0 for another address.
    static int idOf(const QUrl& url);

    explicit LocalPageServer(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    static constexpr int kPagesKept = 64;
    std::map<int, QByteArray> pages_;
    int next_ = 1;
};

// The palette's colours for a local page.
PageColours pageColours(const QPalette& palette);

} // namespace lexivane
