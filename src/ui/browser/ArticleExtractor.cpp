#include "ArticleExtractor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

Q_LOGGING_CATEGORY(lcArticle, "lexivane.browser.article", QtInfoMsg)

namespace lexivane {

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the program's resource %s is missing", qUtf8Printable(path));
    return QString::fromUtf8(file.readAll());
}

QList<LeadParagraph> openingOf(const QVariantList& list)
{
    QList<LeadParagraph> opening;
    for (const QVariant& item : list) {
        const QVariantMap paragraph = item.toMap();
        opening.append({paragraph.value(QStringLiteral("html")).toString(),
                        paragraph.value(QStringLiteral("text")).toString()});
    }
    return opening;
}

} // namespace

const QString& articleScript()
{
    static const QString script = resourceText(QStringLiteral(":/reader/Readability.js")) + u'\n' +
                                  resourceText(QStringLiteral(":/reader/article.js"));
    return script;
}

ArticleExtractor::ArticleExtractor(QWebEnginePage& page, QObject* parent)
    : QObject(parent), page_(page)
{
    patience_.setSingleShot(true);
    patience_.setInterval(kPatienceMs);
    connect(&patience_, &QTimer::timeout, this, [this] {
        qCInfo(lcArticle) << "no answer from" << page_.url();
        ++reading_;
        Q_EMIT noArticle();
    });
}

void ArticleExtractor::read()
{
    start(kBeginningChars);
}

void ArticleExtractor::readWhole()
{
    start(0);
}

void ArticleExtractor::start(int limit)
{
    run(++reading_,
        articleScript() + u"\nlexivaneReader.extract(" + QString::number(limit) + u");");
}

void ArticleExtractor::run(quint64 reading, const QString& script)
{
    patience_.start();
    page_.runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [self = QPointer(this), reading](const QVariant& found) {
                            if (self)
                                self->finish(reading, found);
                        });
}

void ArticleExtractor::readTheRest(quint64 reading)
{
    // The extraction is still in the page's script world from the beginning's
    // reading, unless the page has another document by now, which has no answer.
    run(reading, QStringLiteral("typeof lexivaneReader === \"object\" ? "
                                "lexivaneReader.extract(0) : {};"));
}

void ArticleExtractor::cancel()
{
    ++reading_;
    patience_.stop();
}

void ArticleExtractor::finish(quint64 reading, const QVariant& found)
{
    // The script always answers with an object; nothing at all is the engine
    // calling back while the page is destroyed, when nothing is to be told.
    if (reading != reading_ || !found.isValid())
        return;
    const QVariantMap answer = found.toMap();
    if (!answer.value(QStringLiteral("found")).toBool()) {
        qCDebug(lcArticle) << "no article:" << answer.value(QStringLiteral("reason")).toString();
        // A beginning made of the site's furniture may still lead to an article.
        if (answer.value(QStringLiteral("partial")).toBool()) {
            readTheRest(reading);
            return;
        }
        patience_.stop();
        Q_EMIT noArticle();
        return;
    }
    QJsonArray entries;
    if (isEntry_)
        entries = QJsonArray::fromStringList(
            isEntry_(answer.value(QStringLiteral("links")).toStringList()));
    const QString call = u"lexivaneReader.finish(" +
                         QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)) +
                         u");";
    page_.runJavaScript(call, QWebEngineScript::ApplicationWorld,
                        [self = QPointer(this), reading](const QVariant& article) {
                            if (self)
                                self->give(reading, article);
                        });
}

void ArticleExtractor::give(quint64 reading, const QVariant& answer)
{
    if (reading != reading_ || !answer.isValid())
        return;
    const QVariantMap map = answer.toMap();
    ExtractedArticle article;
    article.title = map.value(QStringLiteral("title")).toString();
    article.contentHtml = map.value(QStringLiteral("content")).toString();
    article.opening = openingOf(map.value(QStringLiteral("opening")).toList());
    article.imageUrl = map.value(QStringLiteral("imageUrl")).toString();
    article.imageCaption = map.value(QStringLiteral("imageCaption")).toString();
    article.textLength = map.value(QStringLiteral("textLength")).toLongLong();
    article.linkTextLength = map.value(QStringLiteral("linkTextLength")).toLongLong();
    const bool found = isArticle(article);
    const bool beginning = map.value(QStringLiteral("partial")).toBool();
    // A beginning that does not read as an article, or holds no paragraph before
    // its first heading (a long table or list first), waits for the whole.
    if (beginning && (!found || article.opening.isEmpty())) {
        readTheRest(reading);
        return;
    }
    patience_.stop();
    if (!found) {
        Q_EMIT noArticle();
        return;
    }
    if (beginning) {
        Q_EMIT beginningFound(article);
        return;
    }
    Q_EMIT articleFound(article);
}

} // namespace lexivane
