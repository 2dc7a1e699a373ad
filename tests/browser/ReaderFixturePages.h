#pragma once

#include <QByteArray>
#include <QStringList>

namespace lexivane::testing {

// The sentences of the fixture article, as a reader must show them.
inline const QStringList kLeadSentences{
    "Astral projection is a term used in esotericism to describe an intentional out-of-body "
    "experience that assumes the existence of a subtle body.",
    "The idea of astral travel is ancient and occurs in the writings of several cultures, "
    "where the soul is said to leave the sleeping body."};
inline const QStringList kSectionSentences{
    "Early accounts place the practice among the mystery schools of late antiquity.",
    "Later occultists wrote manuals that described the practice in careful detail."};

// What the site puts around the article; none of it belongs to an entry read alone.
inline const QStringList kFurniture{"Welcome to the Occult Encyclopaedia",
                                    "Search the encyclopaedia",
                                    "Random article",
                                    "Donate to the encyclopaedia",
                                    "Hide contents",
                                    "edit section",
                                    "Occult traditions navigation",
                                    "This page was last edited",
                                    "Privacy policy"};

// A page shaped like an encyclopedia's article: the site's header with its search
// form, a side bar, an infobox, a table of contents, sections with edit links,
// references, a navigation box and a footer. `inArticle` goes into the article's
// first section, `inHead` into the head.
inline QByteArray encyclopediaPage(const QByteArray& inArticle = {}, const QByteArray& inHead = {})
{
    const QByteArray filler =
        "<p>Writers of the period, in letters, diaries and treatises, described journeys to "
        "distant places, meetings with teachers, and visions of other planes, and they argued "
        "about whether such journeys were real, imagined, or a kind of dream.</p>";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<title>Astral projection - Occult Encyclopaedia</title>" +
           inHead +
           "</head><body>"
           "<header id=\"site-header\"><a href=\"/\">Welcome to the Occult Encyclopaedia</a>"
           "<form id=\"search\" action=\"/search\"><input name=\"q\" "
           "placeholder=\"Search the encyclopaedia\"><button>Search the encyclopaedia</button>"
           "</form></header>"
           "<div id=\"sidebar\" class=\"sidebar\"><ul><li><a href=\"/main\">Main page</a></li>"
           "<li><a href=\"/random\">Random article</a></li><li><a href=\"/donate\">Donate to "
           "the encyclopaedia</a></li></ul></div>"
           "<main id=\"content\"><h1 id=\"firstHeading\">Astral projection</h1>"
           "<div id=\"bodyContent\"><div class=\"mw-parser-output\">"
           "<table class=\"infobox\"><tr><th>Type</th><td>Esoteric practice</td></tr></table>"
           "<p>" +
           kLeadSentences[0].toUtf8() +
           " It is linked to <a href=\"/entry/tarot\">tarot</a>.</p><p>" +
           kLeadSentences[1].toUtf8() +
           "</p>"
           "<div id=\"toc\" class=\"toc\"><h2>Hide contents</h2><ul><li><a href=\"#History\">1 "
           "History</a></li></ul></div>"
           "<h2><span id=\"History\">History</span><span class=\"mw-editsection\">[<a "
           "href=\"/edit/1\">edit section</a>]</span></h2><p>" +
           kSectionSentences[0].toUtf8() + "</p>" + inArticle + filler + "<p>" +
           kSectionSentences[1].toUtf8() + "</p>" + filler +
           "<h2>References<span class=\"mw-editsection\">[<a href=\"/edit/2\">edit "
           "section</a>]</span></h2><ol class=\"references\"><li>Muldoon, The Projection of the "
           "Astral Body.</li></ol>"
           "<div class=\"navbox\" role=\"navigation\">Occult traditions navigation: <a "
           "href=\"/a\">Alchemy</a> <a href=\"/b\">Hermeticism</a></div>"
           "</div></div></main>"
           "<footer id=\"footer\">This page was last edited on 1 May. <a "
           "href=\"/privacy\">Privacy policy</a></footer></body></html>";
}

// The same article with its first section grown to about `size` bytes, so that
// its last section sentence comes far past the beginning a reader shows first.
inline QByteArray longEncyclopediaPage(qsizetype size)
{
    const QByteArray paragraph =
        "<p>Writers of the period described journeys to distant places, meetings with "
        "teachers, and visions of other planes, and they argued about whether such journeys "
        "were real, imagined, or a kind of dream; <a href=\"/entry/x\">a link</a> here.</p>";
    return encyclopediaPage(paragraph.repeated(size / paragraph.size()));
}

// A page that is nothing but links.
inline QByteArray linksPage()
{
    QByteArray html = "<!DOCTYPE html><html><head><title>Index</title></head><body><ul>";
    for (int i = 0; i < 80; ++i)
        html += "<li><a href=\"/entry/" + QByteArray::number(i) + "\">Entry number " +
                QByteArray::number(i) + " of the occult index</a></li>";
    return html + "</ul></body></html>";
}

} // namespace lexivane::testing
