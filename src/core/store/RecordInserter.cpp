/*
 * Wraps one prepared INSERT into occult. Each insert binds Key, Link and Names, runs the statement
 * once and resets it, so the same statement serves every record of the caller's transaction.
 */
#include "RecordInserter.h"

namespace lexivane {

namespace {

std::optional<QByteArray> utf8(const std::optional<QString>& text)
{
    // A null field stays nullopt, not an empty string, so that NULL is written.
    return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
}

std::optional<QByteArrayView> view(const std::optional<QByteArray>& bytes)
{
    return bytes ? std::optional<QByteArrayView>(*bytes) : std::nullopt;
}

} // namespace

Outcome<RecordInserter> RecordInserter::prepare(Database& db)
{
    auto statement = db.prepare(u"INSERT INTO occult (Key, Link, Names) VALUES (?, ?, ?)");
    if (!statement)
        return Outcome<RecordInserter>::failure(statement.error());
    return RecordInserter(db, std::move(*statement));
}

Status RecordInserter::insert(std::optional<QByteArrayView> key, std::optional<QByteArrayView> link,
                              std::optional<QByteArrayView> names)
{
    statement_.bindUtf8(1, key);
    statement_.bindUtf8(2, link);
    statement_.bindUtf8(3, names);
    const bool written = statement_.step() == Statement::Step::Done;
    // The reason is taken before reset, so that it describes the failed step.
    const QString reason = written ? QString() : db_->lastError();
    statement_.reset();
    return written ? Status::ok() : Status::failure(reason);
}

Status RecordInserter::insert(const DictionaryEntry& entry)
{
    // The UTF-8 copies live in these locals so that the views passed on stay valid through the
    // insert.
    const auto key = utf8(entry.Key), link = utf8(entry.Link), names = utf8(entry.Names);
    return insert(view(key), view(link), view(names));
}

} // namespace lexivane
