#include "FavoritesFile.h"

#include "core/store/TextForm.h"

#include <QFile>
#include <QSaveFile>

namespace lexivane {

namespace {

// Larger than any list of favorites a user keeps; a bigger file is not one.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;

std::optional<Favorite> readLine(QStringView line)
{
    const QList<QStringView> fields = line.split(u'\t');
    if (fields.size() != 2)
        return std::nullopt;
    const auto keyword = textform::parseField(fields[0]);
    const auto address = textform::parseField(fields[1]);
    if (!keyword || !address || !*keyword || (*keyword)->isEmpty())
        return std::nullopt;
    return Favorite{**keyword, address->value_or(QString()), {}};
}

QString count(qsizetype n, const char16_t* one, const char16_t* many)
{
    return QString::number(n) + u' ' + QStringView(n == 1 ? one : many);
}

QString lineNumbers(const QList<qsizetype>& lines)
{
    // A file of nothing but bad lines would make a message taller than the screen.
    constexpr qsizetype kShown = 10;
    QStringList numbers;
    for (qsizetype i = 0; i < std::min(lines.size(), kShown); ++i)
        numbers.append(QString::number(lines[i]));
    QString text = numbers.join(u", ");
    if (lines.size() > kShown)
        text += QStringLiteral(" and %1 more").arg(lines.size() - kShown);
    return text;
}

} // namespace

QByteArray favoritesFileText(const FavoritesList& favorites)
{
    QByteArray out;
    for (const Favorite& f : favorites) {
        textform::appendField(out, f.keyword.toUtf8());
        out.append('\t');
        textform::appendField(out, f.address.toUtf8());
        out.append('\n');
    }
    return out;
}

Outcome<FavoritesFileContents> readFavoritesText(QByteArrayView bytes)
{
    using Result = Outcome<FavoritesFileContents>;
    const std::optional<QString> text =
        bytes.contains('\0') ? std::nullopt : textform::decodeSource(bytes);
    if (!text)
        return Result::failure(QStringLiteral("it is not a text file (UTF-8)"));

    // Counted before any is read: a list longer than any user keeps is refused
    // whole, not imported in part.
    qsizetype lines = 0;
    for (QStringView line : QStringView(*text).tokenize(u'\n'))
        if (!line.trimmed().isEmpty())
            ++lines;
    if (lines > kMostImportedLines)
        return Result::failure(QStringLiteral("it holds %1 lines, and at most %2 are imported")
                                   .arg(lines)
                                   .arg(kMostImportedLines));

    FavoritesFileContents contents;
    qsizetype number = 0;
    for (QStringView line : QStringView(*text).tokenize(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (auto favorite = readLine(line))
            contents.favorites.append(std::move(*favorite));
        else
            contents.unreadLines.append(number);
    }
    return contents;
}

Status writeFavoritesFile(const QString& path, const FavoritesList& favorites)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(file.errorString());
    const QByteArray text = favoritesFileText(favorites);
    if (file.write(text) != text.size() || !file.commit())
        return Status::failure(file.errorString());
    return Status::ok();
}

Outcome<FavoritesFileContents> readFavoritesFile(const QString& path)
{
    using Result = Outcome<FavoritesFileContents>;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(file.errorString());
    if (file.size() > kLargestFile)
        return Result::failure(QStringLiteral("it is too large for a list of favorites"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result::failure(file.errorString());
    return readFavoritesText(bytes);
}

QString favoritesImportReport(const QString& fileName, const FavoritesFileContents& read,
                              const FavoritesImport& import)
{
    QStringList lines;
    // The file took all of them or none.
    const bool stored = import.notStored == 0;
    if (stored)
        lines.append(QStringLiteral("%1 imported from %2.")
                         .arg(count(import.added, u"favorite", u"favorites"), fileName));
    else if (import.notStored == 1)
        lines.append(QStringLiteral("No favorites were imported from %1: the new one could not be "
                                    "stored, %2.")
                         .arg(fileName, import.notStoredReason));
    else
        lines.append(QStringLiteral("No favorites were imported from %1: none of the %2 new ones "
                                    "could be stored, %3.")
                         .arg(fileName)
                         .arg(import.notStored)
                         .arg(import.notStoredReason));
    if (import.duplicates > 0)
        lines.append(import.duplicates == 1
                         ? QStringLiteral("1 was a favorite already and was left out.")
                         : QStringLiteral("%1 were favorites already and were left out.")
                               .arg(import.duplicates));
    if (stored && !import.unknownKeywords.isEmpty())
        lines.append(import.unknownKeywords.size() == 1
                         ? QStringLiteral("1 is not in this dictionary; it is kept and marked.")
                         : QStringLiteral("%1 are not in this dictionary; they are kept and "
                                          "marked.")
                               .arg(import.unknownKeywords.size()));
    if (!read.unreadLines.isEmpty())
        lines.append((read.unreadLines.size() == 1 ? QStringLiteral("Line %1 could not be read.")
                                                   : QStringLiteral("Lines %1 could not be read."))
                         .arg(lineNumbers(read.unreadLines)));
    return lines.join(u'\r');
}

QString favoritesImportFailure(const QString& fileName, const QString& reason)
{
    return QStringLiteral("No favorites were imported from %1:\r%2.").arg(fileName, reason);
}

QString favoritesExportFailure(const QString& fileName, const QString& reason)
{
    return QStringLiteral("The favorites could not be exported to %1:\r%2.").arg(fileName, reason);
}

QString favoritesExportReport(const QString& fileName, qsizetype n)
{
    return QStringLiteral("%1 exported to %2.").arg(count(n, u"favorite", u"favorites"), fileName);
}

} // namespace lexivane
