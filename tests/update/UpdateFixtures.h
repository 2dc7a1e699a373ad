#pragma once

#include "core/store/Database.h"
#include "core/store/Recordset.h"
#include "core/store/TextForm.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QTest>

namespace lexivane::testing {

// Records written as the dictionary's text form, one a line, "\N" for null.
inline std::vector<DictionaryEntry> records(const QString& text)
{
    auto parsed = textform::parse(text);
    if (!parsed)
        qFatal("bad fixture text: %s", qPrintable(parsed.error()));
    return *parsed;
}

inline std::vector<DictionaryEntry> readAllRecords(const QString& path)
{
    auto db = Database::open(path, Database::Access::ReadOnly);
    if (!db)
        qFatal("cannot read %s: %s", qPrintable(path), qPrintable(db.error()));
    auto set = Recordset::open(*db);
    if (!set)
        qFatal("cannot read %s: %s", qPrintable(path), qPrintable(set.error()));
    std::vector<DictionaryEntry> records;
    for (set->moveFirst(); !set->atEnd(); set->moveNext())
        records.push_back(set->entry());
    return records;
}

// Records as text lines, so that a failed comparison shows them.
inline QStringList asText(const std::vector<DictionaryEntry>& entries)
{
    QStringList lines;
    for (const DictionaryEntry& e : entries)
        lines.append(textform::formatEntry(e));
    return lines;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace lexivane::testing
