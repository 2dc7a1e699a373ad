/*
 * Serves HTML that the program generates, from memory, under its own URL scheme. publish stores a
 * page under the next number and returns its page/N address. The engine's requests for that scheme
 * are answered by looking the number up. of() attaches one server to a profile.
 */
#include "LocalPageServer.h"

#include "core/pages/LocalPages.h"

#include <QBuffer>
#include <QPalette>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace lexivane {

namespace {

const QString kPagePrefix = QStringLiteral("page/");

} // namespace

void registerLocalScheme()
{
    // Registering twice is skipped, because an unregistered name yields a scheme whose name
    // differs.
    if (QWebEngineUrlScheme::schemeByName(kLocalScheme).name() == kLocalScheme)
        return;
    QWebEngineUrlScheme scheme(kLocalScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: pages from the web cannot load or link to it; secure: a page of it
    // is a secure context.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

LocalPageServer& LocalPageServer::of(QWebEngineProfile& profile)
{
    if (auto* installed = qobject_cast<LocalPageServer*>(
            const_cast<QWebEngineUrlSchemeHandler*>(profile.urlSchemeHandler(kLocalScheme))))
        return *installed;
    // The profile parents the server, so the server lives as long as the profile, and later calls
    // find it above.
    auto* server = new LocalPageServer(&profile);
    profile.installUrlSchemeHandler(kLocalScheme, server);
    return *server;
}

QUrl LocalPageServer::publish(const QString& html)
{
    const int id = next_++;
    pages_[id] = html.toUtf8();
    // The map is ordered by id and ids only grow, so begin() is the oldest page: publishing id 65
    // drops id 1.
    while (pages_.size() > size_t(kPagesKept))
        pages_.erase(pages_.begin());
    QUrl url;
    url.setScheme(QString::fromLatin1(kLocalScheme));
    url.setPath(kPagePrefix + QString::number(id));
    return url;
}

int LocalPageServer::idOf(const QUrl& url)
{
    const QString path = url.path();
    // "page/12" gives 12. A non-number after the prefix gives 0, which publish never issues, so it
    // finds no page.
    return path.startsWith(kPagePrefix) ? path.mid(kPagePrefix.size()).toInt() : 0;
}

void LocalPageServer::withdraw(const QUrl& url)
{
    pages_.erase(idOf(url));
}

void LocalPageServer::requestStarted(QWebEngineUrlRequestJob* job)
{
    const auto page = pages_.find(idOf(job->requestUrl()));
    if (page == pages_.end()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job parents the buffer, so the buffer is freed with the job.
    auto* body = new QBuffer(job);
    body->setData(page->second);
    job->reply("text/html;charset=utf-8", body);
}

PageColours pageColours(const QPalette& palette)
{
    return {palette.color(QPalette::Base).name(), palette.color(QPalette::Text).name(),
            palette.color(QPalette::Link).name(), palette.color(QPalette::PlaceholderText).name()};
}

} // namespace lexivane
