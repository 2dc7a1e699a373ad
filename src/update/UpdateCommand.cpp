#include "UpdateCommand.h"

#include "MergeUpdateFile.h"
#include "UpdateProgressDialog.h"
#include "mainwindow/MainWindow.h"
#include "store/DictionaryForUpdate.h"

namespace lexivane {

namespace {

const QString kNothingToUpdate = QStringLiteral("There is nothing to Update");
const QString kWrongFile = QStringLiteral("This is the wrong file! Lookup online help");
const QString kUpdated = QStringLiteral("Lexivane Successfully Updated") + u'\r' +
                         QStringLiteral("Please restart dictionary ");

QString notUpdated(const QString& reason)
{
    return QStringLiteral("The dictionary was not updated: %1").arg(reason);
}

} // namespace

UpdateCommand::UpdateCommand(MainWindow& mainWindow, AppContext& context)
    : QObject(&mainWindow), progressInterval(UpdateProgressDialog::kTickInterval),
      mainWindow_(mainWindow), context_(context)
{
}

void UpdateCommand::run()
{
    const QString updatePath = context_.desktop.chooseFileToOpen();
    if (updatePath.isEmpty())
        return;

    // The update file is read and checked first: a wrong or empty one is refused
    // before anything is copied or written.
    const CheckedUpdate update = readUpdateFile(updatePath);
    if (!update.records) {
        report(update.refusal);
        return;
    }

    // The system copy is never written: the update goes to the user's copy, made
    // first, and lookups read that copy from now on, as they will after a restart.
    LookupDictionary& lookups = mainWindow_.dictionary();
    const Outcome<QString> dictionary =
        dictionaryForUpdate(lookups.path(), context_.dictionaryPlaces);
    if (!dictionary) {
        finish(notUpdated(dictionary.error()));
        return;
    }
    if (*dictionary != lookups.path())
        lookups.replace(*dictionary);

    const MergeResult result = mergeUpdate(*update.records, *dictionary);
    if (result.kind != MergeResult::Kind::Merged) {
        report(result);
        return;
    }
    showProgress();
    // A repaint only: the new keywords are listed after a restart.
    mainWindow_.repaintKeywordList();
    finish(kUpdated);
}

void UpdateCommand::report(const MergeResult& refusal)
{
    switch (refusal.kind) {
    case MergeResult::Kind::NothingToUpdate:
        finish(kNothingToUpdate);
        return;
    case MergeResult::Kind::WrongFile:
        finish(kWrongFile);
        return;
    case MergeResult::Kind::NotWritten:
        finish(notUpdated(refusal.reason));
        return;
    case MergeResult::Kind::Merged:
        return;
    }
}

void UpdateCommand::showProgress()
{
    UpdateProgressDialog progress(progressTicks, &mainWindow_, progressInterval);
    progress.exec();
}

void UpdateCommand::finish(const QString& message)
{
    context_.desktop.showMessage(message, MessageIcon::Information);
    mainWindow_.focusSearchBox();
}

UpdateCommand* wireUpdateCommand(MainWindow& mainWindow, AppContext& context)
{
    auto* command = new UpdateCommand(mainWindow, context);
    QObject::connect(&mainWindow, &MainWindow::updateDictionaryRequested, command,
                     &UpdateCommand::run);
    return command;
}

} // namespace lexivane
