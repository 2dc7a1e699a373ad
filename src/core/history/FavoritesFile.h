#pragma once

#include "FavoritesRules.h"
#include "HistoryRecords.h"
#include "core/store/Outcome.h"

#include <QByteArray>

namespace lexivane {

// The favorites as a file of text (UTF-8): one a line, the keyword and its address
// separated by a tab. A backslash escapes a tab (\t), a line break (\n), a carriage
// return (\r) and itself (\\), as in the dictionary's text form, so that any
// keyword comes back as it went out.
QByteArray favoritesFileText(const FavoritesList& favorites);

// What a favorites file holds: the favorites in the file's order, without their
// time, and the lines that did not read.
struct FavoritesFileContents
{
    FavoritesList favorites;
    // Numbered from 1.
    QList<qsizetype> unreadLines;
};

// The most lines (blank ones not counted) one import takes.
inline constexpr qsizetype kMostImportedLines = 10000;

// The favorites of a file's bytes. Blank lines are skipped, a CR LF line end and a
// byte-order mark at the start are accepted. Bytes that are not UTF-8 text (or
// hold a NUL), and more than kMostImportedLines lines, fail as a whole: such a file
// gives nothing.
Outcome<FavoritesFileContents> readFavoritesText(QByteArrayView bytes);

// Writes the file whole, or leaves what was there.
Status writeFavoritesFile(const QString& path, const FavoritesList& favorites);
Outcome<FavoritesFileContents> readFavoritesFile(const QString& path);

// The message after an import from the file named fileName: what was added, what
// was there already, which keywords this dictionary lacks, which lines did not read.
QString favoritesImportReport(const QString& fileName, const FavoritesFileContents& read,
                              const FavoritesImport& import);
// The message when nothing could be imported or exported, with the reason.
QString favoritesImportFailure(const QString& fileName, const QString& reason);
QString favoritesExportFailure(const QString& fileName, const QString& reason);
QString favoritesExportReport(const QString& fileName, qsizetype count);

} // namespace lexivane
