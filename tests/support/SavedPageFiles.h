#pragma once

#include <QByteArray>
#include <QString>

namespace lexivane::testing {

// A saved page as the engine writes one: headers, the HTML part in the given
// transfer encoding, a style sheet part; lines end in CR LF.
inline QByteArray mhtml(const QString& address, const QByteArray& subject,
                        const QByteArray& htmlPart, const QByteArray& encoding = "quoted-printable")
{
    QByteArray text = "From: <Saved by Blink>\n"
                      "Snapshot-Content-Location: " +
                      address.toUtf8() +
                      "\n"
                      "Subject: " +
                      subject +
                      "\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: multipart/related;\n"
                      "\ttype=\"text/html\";\n"
                      "\tboundary=\"----MultipartBoundary--x1----\"\n"
                      "\n\n"
                      "------MultipartBoundary--x1----\n"
                      "Content-Type: text/html\n"
                      "Content-ID: <frame-1@mhtml.blink>\n"
                      "Content-Transfer-Encoding: " +
                      encoding +
                      "\n"
                      "Content-Location: " +
                      address.toUtf8() + "\n\n" + htmlPart +
                      "\n"
                      "------MultipartBoundary--x1----\n"
                      "Content-Type: text/css\n"
                      "Content-Transfer-Encoding: quoted-printable\n"
                      "Content-Location: cid:css-1@mhtml.blink\n\n"
                      "p { color: red; }\n"
                      "------MultipartBoundary--x1------\n";
    return text.replace("\n", "\r\n");
}

// A saved page of any HTML, its part in base64 so that nothing in it needs escaping.
inline QByteArray mhtmlOfHtml(const QString& address, const QString& title, const QByteArray& html)
{
    return mhtml(address, title.toUtf8(), html.toBase64(), "base64");
}

} // namespace lexivane::testing
