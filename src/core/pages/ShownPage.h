#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace lexivane {

// One page the home pane showed, with what it takes to show it again as it was.
struct ShownPage
{
    enum class Kind
    {
        // The maker's site, as the window's load opened it.
        StartSite,
        // A web page reached by a link or a toolbar button: no entry.
        WebPage,
        // A page the program made (history, favorites, help, results, suggestions).
        OwnPage,
        // An entry's live page.
        LiveEntry,
        // An entry's saved copy.
        SavedCopy
    };

    Kind kind = Kind::OwnPage;
    // The keyword as listed; for one of the program's pages about a term (the
    // popup's suggestions, a keyword without a page) the term; else empty.
    QString keyword;
    // The entry's record in the dictionary, when the keyword was found there.
    std::optional<qsizetype> record;
    // The entry's address as the dictionary has it, or the page's address.
    QString address;
    // A saved copy: when it was saved, and whether it stands in for a live page
    // that could not be loaded (else the user chose it).
    QDateTime savedAt;
    bool afterFailedLoad = false;
    // A page the program made, to be shown again as it was.
    QString html;

    bool isEntry() const
    {
        return (kind == Kind::LiveEntry || kind == Kind::SavedCopy) && !keyword.isEmpty();
    }

    friend bool operator==(const ShownPage&, const ShownPage&) = default;
};

// An entry to show from its live page: its keyword as listed, its address as the
// dictionary has it, and its record when it came from the dictionary.
ShownPage liveEntry(const QString& keyword, const QString& address,
                    std::optional<qsizetype> record = std::nullopt);
// A page that is no entry: a web page reached by a link or a toolbar button, or
// the maker's site as the window's load opened it.
ShownPage webPage(const QString& address, ShownPage::Kind kind = ShownPage::Kind::WebPage);
// One of the program's own pages, with the keyword and record it answers when it
// stands for an entry (a keyword whose page is not known yet, say).
ShownPage ownPage(const QString& keyword, const QString& html,
                  std::optional<qsizetype> record = std::nullopt);
// The same page of the trail in its live form: what the saved copy said is dropped.
ShownPage asLive(ShownPage page);
// The same page of the trail shown from its copy saved at savedAt; afterFailedLoad:
// the copy stands in for a live page that could not be loaded.
ShownPage asSavedCopy(ShownPage page, const QDateTime& savedAt, bool afterFailedLoad);

// Which keyword's entry an address is the page of, as a live entry to show;
// nothing for any other page.
using EntryAtAddress = std::function<std::optional<ShownPage>(const QUrl& url)>;

// The pages shown in the home pane, oldest first, and the one on screen: what
// Back and Forward move through. Showing a page drops those after the one on
// screen, as a browser's history does; the oldest go beyond kMaxPages.
class PageTrail
{
public:
    static constexpr qsizetype kMaxPages = 100;

    void push(ShownPage page);
    // The page on screen takes another form (a saved copy standing in for its
    // live page, the live page loaded again), without a step of its own.
    void replaceCurrent(ShownPage page);
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < qsizetype(pages_.size()); }
    // Moves one page and returns it; nothing when there is none that way.
    const ShownPage* back();
    const ShownPage* forward();

    const ShownPage* current() const;
    qsizetype size() const { return qsizetype(pages_.size()); }

private:
    std::vector<ShownPage> pages_;
    qsizetype current_ = -1;
};

} // namespace lexivane
