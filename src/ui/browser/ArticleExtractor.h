#pragma once

#include "core/pages/ReaderArticle.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>

class QWebEnginePage;

namespace lexivane {

// Reads the article of the page loaded in a web page with the extraction library,
// in the program's own script world: the page's scripts neither see nor change it,
// and it runs on a saved copy, whose scripts are off, as on a live page. A page
// that keeps its thread busy gets no answer from the engine; the reading then
// ends as "no article" after a while, so nothing waits on it for ever.
class ArticleExtractor final : public QObject
{
    Q_OBJECT
public:
    // Those of the addresses that are pages of keywords of the dictionary.
    using EntryCheck = std::function<QStringList(const QStringList& addresses)>;

    explicit ArticleExtractor(QWebEnginePage& page, QObject* parent = nullptr);

    void setEntryCheck(EntryCheck check) { isEntry_ = std::move(check); }
    // Reads the page as it is now; the answer comes as articleFound or
    // noArticle, once. Of a long article, only its beginning is read, in a few
    // milliseconds whatever its length: the answer is then beginningFound, and
    // readWhole() reads the rest when wanted. A reading still under way is dropped.
    void read();
    // The same for the whole article at once.
    void readWhole();
    // Drops the reading under way: no answer comes for it.
    void cancel();

    // How long a page may take to answer: a very large article on a busy machine
    // takes seconds; a page that takes longer is taken as busy for good.
    static constexpr int kPatienceMs = 15000;
    // How much of an article's text its beginning holds: a few screens of the
    // reader and more than a lead, read in a few milliseconds whatever the
    // article's length.
    static constexpr int kBeginningChars = 12000;

Q_SIGNALS:
    // The beginning of an article longer than kBeginningChars.
    void beginningFound(const lexivane::ExtractedArticle& beginning);
    void articleFound(const lexivane::ExtractedArticle& article);
    void noArticle();

private:
    void start(int limit);
    void run(quint64 reading, const QString& script);
    void readTheRest(quint64 reading);
    void finish(quint64 reading, const QVariant& found);
    void give(quint64 reading, const QVariant& article);

    QWebEnginePage& page_;
    EntryCheck isEntry_;
    QTimer patience_;
    quint64 reading_ = 0;
};

// The extraction library and the program's code around it, as one script.
const QString& articleScript();

} // namespace lexivane
