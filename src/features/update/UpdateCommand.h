#pragma once

#include "core/store/DictionaryPath.h"

#include <QObject>
#include <chrono>

namespace lexivane {

class BrowserWindows;
class Desktop;
class LookupDictionary;
class MainWindow;
struct MergeResult;

// File, Update: merges an update file the user picks into the dictionary, shows
// the progress window and asks for a restart. The keyword list is repainted but
// not refilled; new keywords appear after the next start. An update of the
// system's copy writes the user's copy in its place, and the lookups read that
// copy from then on.
class UpdateCommand : public QObject
{
    Q_OBJECT
public:
    UpdateCommand(MainWindow& mainWindow, LookupDictionary& dictionary, Desktop& desktop,
                  DictionaryPlaces places);

    void run();

    // The progress window's pace; tests shorten it.
    std::chrono::milliseconds progressInterval;
    // The progress window's tick counter, kept across its showings.
    int progressTicks = 0;

Q_SIGNALS:
    // Records were added to the dictionary.
    void dictionaryUpdated();

private:
    // The progress window, over its fixed run time.
    void showProgress();
    void finish(const QString& message);

    MainWindow& mainWindow_;
    LookupDictionary& dictionary_;
    Desktop& desktop_;
    const DictionaryPlaces places_;
};

// Connects updateDictionaryAction to the command, which lives as long as the main
// window; a start page on screen shows the new keyword count after an update.
UpdateCommand* wireUpdateCommand(MainWindow& mainWindow, BrowserWindows& browsers,
                                 LookupDictionary& dictionary, Desktop& desktop,
                                 DictionaryPlaces places);

} // namespace lexivane
