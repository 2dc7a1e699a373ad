#pragma once

#include "Outcome.h"

namespace lexivane {

class Database;

// A transaction on a connection for the length of a scope: begun when made, rolled
// back when it goes out of scope without commit(), so that no early return leaves
// the connection inside it.
class Transaction
{
public:
    enum class Lock
    {
        // Takes the locks with the first read or write.
        Deferred,
        // Takes the write lock at once: a writer elsewhere makes this fail now,
        // before anything was read.
        Immediate
    };

    explicit Transaction(Database& db, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction was begun, and the reason when it was not.
    [[nodiscard]] const Status& begun() const { return begun_; }
    // Fails with the reason it was not begun, or with the commit's own; after a
    // failed commit the transaction is rolled back when it goes out of scope.
    [[nodiscard]] Status commit();

private:
    Database& db_;
    Status begun_;
    bool open_ = false;
};

} // namespace lexivane
