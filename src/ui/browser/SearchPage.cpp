/*
 * Makes the search page that a window writes into a blank pane, and fills it in. searchPageText
 * builds the form's HTML with the endpoint texts escaped. webSearchQuery decides which query is
 * sent. fillSearchPage runs one fixed script that puts the page into the pane's document, sets the
 * query field and submits the form. The script's inputs go in only as JSON arguments.
 */
#include "SearchPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace lexivane {

namespace {

// Sent as the value of the form's hidden cof field, exactly as it stands.
const QString kResultLook = QStringLiteral(
    "GALT:#008000;GL:1;DIV:#336699;VLC:663399;AH:center;BGC:FFFFFF;LBGC:336699;ALC:0000FF;"
    "LC:0000FF;T:000000;GFNT:0000FF;GIMP:0000FF;FORID:1;");

// Runs in the blank document with the page and the query as its two arguments.
const QString kFillScript = QStringLiteral(R"((function (page, query) {
    var body = document.body;
    if (!body)
        return;
    body.innerHTML = page;
    var field = body.querySelector('[name="q"]');
    if (field)
        field.value = query;
    var button = body.querySelector('[name="sa"]');
    if (button)
        button.click();
}))");

} // namespace

QString searchPageText(const WebEndpoints& endpoints, SearchPageCopy copy)
{
    // Both endpoint texts are HTML-escaped because they go inside attribute values. The form's
    // action, the home link and the logo are all built by appending a path to engine, so a
    // trailing slash on it would double the slash.
    const QString engine = endpoints.searchEngine.toHtmlEscaped();
    const QString client = endpoints.searchClient.toHtmlEscaped();
    const QString crlf = QStringLiteral("\r\n");
    // Home ends with the closing comment and </body> on one line; WebSearch puts a CR LF before
    // </body>. The two copies differ by exactly those two characters.
    const QString bodyEnd =
        copy == SearchPageCopy::Home ? QStringLiteral("</body>") : crlf + QStringLiteral("</body>");
    // Every piece is joined with CR LF, including after </html>, so the text ends with a line
    // break.
    return QStringLiteral("<html><body>") + crlf + QStringLiteral("<!-- Search Google -->") + crlf +
           QStringLiteral("<center>") + crlf +
           QStringLiteral("<form method=\"get\" action=\"%1/custom\" target=\"_top\">")
               .arg(engine) +
           crlf + QStringLiteral("<table bgcolor=\"#ffffff\">") + crlf +
           QStringLiteral(
               "<tr><td nowrap=\"nowrap\" valign=\"top\" align=\"left\" height=\"32\">") +
           crlf + QStringLiteral("<a href=\"%1/\">").arg(engine) + crlf +
           QStringLiteral("<img src=\"%1/logos/Logo_25wht.gif\" border=\"0\" alt=\"Google\" "
                          "align=\"middle\"></img></a>")
               .arg(engine) +
           crlf +
           QStringLiteral("<input type=\"text\" name=\"q\" size=\"31\" maxlength=\"255\" "
                          "value=\"\"></input>") +
           crlf + QStringLiteral("<input type=\"submit\" name=\"sa\" value=\"Search\"></input>") +
           crlf +
           QStringLiteral("<input type=\"hidden\" name=\"client\" value=\"%1\"></input>")
               .arg(client) +
           crlf + QStringLiteral("<input type=\"hidden\" name=\"forid\" value=\"1\"></input>") +
           crlf +
           QStringLiteral("<input type=\"hidden\" name=\"ie\" value=\"ISO-8859-1\"></input>") +
           crlf +
           QStringLiteral("<input type=\"hidden\" name=\"oe\" value=\"ISO-8859-1\"></input>") +
           crlf +
           QStringLiteral("<input type=\"hidden\" name=\"cof\" value=\"%1\"></input>")
               .arg(kResultLook) +
           crlf + QStringLiteral("<input type=\"hidden\" name=\"hl\" value=\"en\"></input>") +
           crlf + QStringLiteral("</td></tr></table>") + crlf + QStringLiteral("</form>") + crlf +
           QStringLiteral("</center>") + crlf + QStringLiteral("<!-- Search Google -->") + bodyEnd +
           crlf + QStringLiteral("</html>") + crlf;
}

QString webSearchQuery(const QString& searchBoxText)
{
    // The text is returned as it stands, with its leading and trailing blanks, as soon as one
    // character is not a space. Only the ASCII space counts as blank, so a lone tab still makes a
    // query. Example: "  " gives an empty query, while " a " gives " a ". An empty box gives an
    // empty query.
    for (const QChar c : searchBoxText) {
        if (c != u' ')
            return searchBoxText;
    }
    return {};
}

void fillSearchPage(QWebEngineView& pane, const QString& pageText, const QString& query)
{
    // Both texts go in as JSON string literals: data, never script or markup.
    const QByteArray arguments =
        QJsonDocument(QJsonArray{pageText, query}).toJson(QJsonDocument::Compact);
    // The result reads (function (page, query) {...}).apply(null, [pageText, query]). The array's
    // two elements become the function's two arguments, in that order.
    const QString script = kFillScript + QStringLiteral(".apply(null, ") +
                           QString::fromUtf8(arguments) + QStringLiteral(");");
    // ApplicationWorld keeps the script apart from the page's own scripts' globals. No callback is
    // given, so nothing here learns whether the body existed or the button was clicked.
    pane.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

} // namespace lexivane
