#include "UpdateCommand.h"

#include "core/lookup/LookupDictionary.h"
#include "core/platform/Desktop.h"
#include "core/platform/SerialWorker.h"
#include "core/store/DictionaryForUpdate.h"
#include "core/update/UpdateMessages.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/dialogs/UpdateProgressDialog.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <memory>

namespace lexivane {

namespace {

QString notUpdated(const QString& reason)
{
    return QStringLiteral("The dictionary was not updated: %1").arg(reason);
}

} // namespace

struct UpdateCommand::Prepared
{
    // The checked records; null when there is nothing to merge.
    std::shared_ptr<const UpdateRecords> records;
    // Why nothing is merged, for the message.
    QString refusal;
    // The dictionary the update writes.
    QString dictionaryPath;
};

UpdateCommand::UpdateCommand(MainWindow& mainWindow, LookupDictionary& dictionary,
                             SerialWorker& diskWorker, Desktop& desktop, DictionaryPlaces places)
    : QObject(&mainWindow), progressInterval(UpdateProgressDialog::kTickInterval),
      mainWindow_(mainWindow), dictionary_(dictionary), diskWorker_(diskWorker), desktop_(desktop),
      places_(std::move(places))
{
}

void UpdateCommand::run()
{
    if (running_)
        return;
    const QString updatePath = desktop_.chooseFileToOpen();
    if (updatePath.isEmpty()) {
        Q_EMIT finished();
        return;
    }
    running_ = true;
    // The update file is read and checked first: a wrong or empty one is refused
    // before anything is copied or written. The system copy is never written: the
    // update goes to the user's copy, made first.
    diskWorker_
        .run([updatePath, lookupPath = dictionary_.path(), places = places_] {
            Prepared prepared;
            CheckedUpdate update = readUpdateFile(updatePath);
            if (!update.records) {
                prepared.refusal = updateOutcomeMessage(update.refusal);
                return prepared;
            }
            const Outcome<QString> dictionary = dictionaryForUpdate(lookupPath, places);
            if (!dictionary) {
                prepared.refusal = notUpdated(dictionary.error());
                return prepared;
            }
            prepared.records = std::make_shared<const UpdateRecords>(std::move(*update.records));
            prepared.dictionaryPath = *dictionary;
            return prepared;
        })
        .then(this, [this](const Prepared& prepared) {
            if (!prepared.records) {
                finish(prepared.refusal);
                return;
            }
            merge(prepared);
        });
}

void UpdateCommand::merge(const Prepared& prepared)
{
    // Lookups read the user's copy from now on, as they will after a restart.
    if (prepared.dictionaryPath != dictionary_.path())
        dictionary_.replace(prepared.dictionaryPath);

    merged_.reset();
    auto* progress = new UpdateProgressDialog(progressTicks, &mainWindow_, progressInterval);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWorkDone(false);
    connect(progress, &QDialog::finished, this, [this] {
        progressOpen_ = false;
        if (merged_)
            finishMerge();
    });
    progress_ = progress;
    progressOpen_ = true;
    progress->open();

    diskWorker_
        .run([records = prepared.records, path = prepared.dictionaryPath] {
            return mergeUpdate(*records, path);
        })
        .then(this, [this](const MergeResult& result) {
            merged_ = result;
            if (!progressOpen_ || !progress_) {
                // The user closed the window early.
                finishMerge();
            } else if (result.kind != MergeResult::Kind::Merged) {
                // Nothing was written: there is nothing left to wait for.
                progress_->reject();
            } else {
                progress_->setWorkDone(true);
            }
        });
}

void UpdateCommand::finishMerge()
{
    const MergeResult result = *merged_;
    merged_.reset();
    if (result.kind == MergeResult::Kind::Merged) {
        // A repaint only: the new keywords are listed after a restart.
        mainWindow_.repaintKeywordList();
        Q_EMIT dictionaryUpdated();
    }
    finish(updateOutcomeMessage(result));
}

void UpdateCommand::finish(const QString& message)
{
    running_ = false;
    desktop_.showMessage(message, MessageIcon::Information);
    mainWindow_.focusSearchBox();
    Q_EMIT finished();
}

UpdateCommand* wireUpdateCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                                 LookupDictionary& dictionary, SerialWorker& diskWorker,
                                 Desktop& desktop, DictionaryPlaces places)
{
    auto* command =
        new UpdateCommand(mainWindow, dictionary, diskWorker, desktop, std::move(places));
    auto* update = new QAction(QStringLiteral("&Update"), &mainWindow);
    update->setObjectName(QStringLiteral("updateDictionaryAction"));
    QObject::connect(update, &QAction::triggered, command, &UpdateCommand::run);
    mainWindow.place(update, MainWindow::Place::FileUpdate);
    QObject::connect(command, &UpdateCommand::dictionaryUpdated, &browsers,
                     &BrowserWindows::showStartPageAgain);
    return command;
}

} // namespace lexivane
