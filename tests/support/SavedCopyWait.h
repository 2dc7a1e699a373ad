#pragma once

#include "core/offline/SavedPages.h"
#include "support/EventWait.h"

#include <QTest>

namespace lexivane::testing {

// The saved copy of an address, once the saved pages answer off this thread. A
// missing answer fails the test, so a nullopt from it never passes for "none".
inline std::optional<SavedCopy> savedCopyOf(SavedPages& saved, const QString& address)
{
    QFuture<std::optional<SavedCopy>> found = saved.find(address);
    if (!waitUntil([&] { return found.isFinished(); }, 10000)) {
        QTest::qFail("the saved pages did not answer", __FILE__, __LINE__);
        return std::nullopt;
    }
    return found.result();
}

} // namespace lexivane::testing
