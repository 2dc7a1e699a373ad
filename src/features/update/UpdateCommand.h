#pragma once

#include "core/store/DictionaryPath.h"
#include "core/update/MergeUpdateFile.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <optional>

namespace lexivane {

class BrowserWindows;
class Desktop;
class LookupDictionary;
class MainWindow;
class SerialWorker;
class UpdateProgressDialog;

// File, Update: merges an update file the user picks into the dictionary, shows
// the progress window and asks for a restart. The file is read, the dictionary
// copied when it must be and the records merged on the disk worker, so the window
// answers meanwhile; the progress window shows while the merge works, and the
// message comes once both are over. The keyword list is repainted but not
// refilled; new keywords appear after the next start. An update of the system's
// copy writes the user's copy in its place, and the lookups read that copy from
// then on.
class UpdateCommand : public QObject
{
    Q_OBJECT
public:
    UpdateCommand(MainWindow& mainWindow, LookupDictionary& dictionary, SerialWorker& diskWorker,
                  Desktop& desktop, DictionaryPlaces places);

    // Does nothing while an update runs.
    void run();
    bool isRunning() const { return running_; }

    // The progress window's pace; tests shorten it.
    std::chrono::milliseconds progressInterval;
    // The progress window's tick counter, kept across its showings.
    int progressTicks = 0;

Q_SIGNALS:
    // Records were added to the dictionary.
    void dictionaryUpdated();
    // A run ended: its message, if any, has been shown.
    void finished();

private:
    // The update file read and checked, and the dictionary it goes into ready.
    struct Prepared;
    void merge(const Prepared& prepared);
    // The end of a merge: when it is done and the progress window has closed.
    void finishMerge();
    void finish(const QString& message);

    MainWindow& mainWindow_;
    LookupDictionary& dictionary_;
    SerialWorker& diskWorker_;
    Desktop& desktop_;
    const DictionaryPlaces places_;
    bool running_ = false;
    QPointer<UpdateProgressDialog> progress_;
    bool progressOpen_ = false;
    std::optional<MergeResult> merged_;
};

// Connects updateDictionaryAction to the command, which lives as long as the main
// window; a start page on screen shows the new keyword count after an update.
UpdateCommand* wireUpdateCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                                 LookupDictionary& dictionary, SerialWorker& diskWorker,
                                 Desktop& desktop, DictionaryPlaces places);

} // namespace lexivane
