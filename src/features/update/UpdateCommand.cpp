#include "UpdateCommand.h"

#include "core/lookup/LookupDictionary.h"
#include "core/platform/Desktop.h"
#include "core/store/DictionaryForUpdate.h"
#include "core/update/MergeUpdateFile.h"
#include "core/update/UpdateMessages.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/dialogs/UpdateProgressDialog.h"
#include "ui/mainwindow/MainWindow.h"

namespace lexivane {

namespace {

QString notUpdated(const QString& reason)
{
    return QStringLiteral("The dictionary was not updated: %1").arg(reason);
}

} // namespace

UpdateCommand::UpdateCommand(MainWindow& mainWindow, LookupDictionary& dictionary, Desktop& desktop,
                             DictionaryPlaces places)
    : QObject(&mainWindow), progressInterval(UpdateProgressDialog::kTickInterval),
      mainWindow_(mainWindow), dictionary_(dictionary), desktop_(desktop),
      places_(std::move(places))
{
}

void UpdateCommand::run()
{
    const QString updatePath = desktop_.chooseFileToOpen();
    if (updatePath.isEmpty())
        return;

    // The update file is read and checked first: a wrong or empty one is refused
    // before anything is copied or written.
    const CheckedUpdate update = readUpdateFile(updatePath);
    if (!update.records) {
        finish(updateOutcomeMessage(update.refusal));
        return;
    }

    // The system copy is never written: the update goes to the user's copy, made
    // first, and lookups read that copy from now on, as they will after a restart.
    LookupDictionary& lookups = dictionary_;
    const Outcome<QString> dictionary = dictionaryForUpdate(lookups.path(), places_);
    if (!dictionary) {
        finish(notUpdated(dictionary.error()));
        return;
    }
    if (*dictionary != lookups.path())
        lookups.replace(*dictionary);

    const MergeResult result = mergeUpdate(*update.records, *dictionary);
    if (result.kind != MergeResult::Kind::Merged) {
        finish(updateOutcomeMessage(result));
        return;
    }
    showProgress();
    // A repaint only: the new keywords are listed after a restart.
    mainWindow_.repaintKeywordList();
    Q_EMIT dictionaryUpdated();
    finish(updateOutcomeMessage(result));
}

void UpdateCommand::showProgress()
{
    UpdateProgressDialog progress(progressTicks, &mainWindow_, progressInterval);
    progress.exec();
}

void UpdateCommand::finish(const QString& message)
{
    desktop_.showMessage(message, MessageIcon::Information);
    mainWindow_.focusSearchBox();
}

UpdateCommand* wireUpdateCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                                 LookupDictionary& dictionary, Desktop& desktop,
                                 DictionaryPlaces places)
{
    auto* command = new UpdateCommand(mainWindow, dictionary, desktop, std::move(places));
    QObject::connect(&mainWindow, &MainWindow::updateDictionaryRequested, command,
                     &UpdateCommand::run);
    QObject::connect(command, &UpdateCommand::dictionaryUpdated, &browsers,
                     &BrowserWindows::showStartPageAgain);
    return command;
}

} // namespace lexivane
