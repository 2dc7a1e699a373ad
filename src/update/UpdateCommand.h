#pragma once

#include <QObject>
#include <chrono>

namespace lexivane {

class MainWindow;
struct AppContext;
struct MergeResult;

// File, Update: merges an update file the user picks into the dictionary, shows
// the progress window and asks for a restart. The keyword list is repainted but
// not refilled; new keywords appear after the next start.
class UpdateCommand : public QObject
{
    Q_OBJECT
public:
    UpdateCommand(MainWindow& mainWindow, AppContext& context);

    void run();

    // The progress window's pace; tests shorten it.
    std::chrono::milliseconds progressInterval;
    // The progress window's tick counter, kept across its showings.
    int progressTicks = 0;

private:
    // The progress window, over its fixed run time.
    void showProgress();
    void finish(const QString& message);

    MainWindow& mainWindow_;
    AppContext& context_;
};

// Connects updateDictionaryAction to the command, which lives as long as the main window.
UpdateCommand* wireUpdateCommand(MainWindow& mainWindow, AppContext& context);

} // namespace lexivane
