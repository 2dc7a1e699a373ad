#pragma once

#include "features/lookup/DisplayCommand.h"
#include "features/lookup/SearchCommand.h"
#include "ui/mainwindow/MainWindow.h"

#include <QStringList>

namespace lexivane::testing {

// The addresses the lookups of a main window's commands gave a home window they
// would have to open anew, in order; the last one is what the latest lookup handed over.
struct LookupHomeAddresses
{
    void watch(MainWindow& mainWindow)
    {
        const auto record = [this](const LookupOutcome& outcome) {
            addresses.append(outcome.homeAddress);
        };
        for (auto* command : mainWindow.findChildren<SearchCommand*>())
            QObject::connect(command, &SearchCommand::lookedUp, command, record);
        for (auto* command : mainWindow.findChildren<DisplayCommand*>())
            QObject::connect(command, &DisplayCommand::lookedUp, command, record);
    }
    QString last() const { return addresses.isEmpty() ? QString() : addresses.last(); }

    QStringList addresses;
};

} // namespace lexivane::testing
