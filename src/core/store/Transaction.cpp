#include "Transaction.h"

#include "Database.h"

namespace lexivane {

Transaction::Transaction(Database& db, Lock lock)
    : db_(db), begun_(db.exec(lock == Lock::Immediate ? "BEGIN IMMEDIATE" : "BEGIN"))
{
    open_ = bool(begun_);
}

Transaction::~Transaction()
{
    // A failed step may have ended the transaction already; then the rollback
    // fails too, and nothing is left to undo.
    if (open_)
        (void)db_.exec("ROLLBACK");
}

Status Transaction::commit()
{
    if (!begun_)
        return begun_;
    Status committed = db_.exec("COMMIT");
    if (committed)
        open_ = false;
    return committed;
}

} // namespace lexivane
