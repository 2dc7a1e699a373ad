#pragma once

#include "ui/mainwindow/KeywordListModel.h"

#include <QStringList>

namespace lexivane::testing {

// Every keyword the keyword list shows, in list order.
inline QStringList listedKeywords(const KeywordListModel& model)
{
    QStringList keys;
    for (qsizetype i = 0; i < model.count(); ++i)
        keys.append(model.keyword(i));
    return keys;
}

} // namespace lexivane::testing
