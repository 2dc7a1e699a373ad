#include "UpdateFixtures.h"
#include "features/update/UpdateCommand.h"
#include "support/Controls.h"
#include "support/EventWait.h"
#include "support/MainWindowHarness.h"
#include "ui/dialogs/UpdateProgressDialog.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

using namespace lexivane;
using namespace lexivane::testing;
using namespace std::chrono_literals;

namespace {

const QString kDictionary = "Tarot\thttp://x/tarot\tcards\n"
                            "Aura\thttp://x/aura\tcards\n";
const QString kUpdated = "Lexivane Successfully Updated\rPlease restart dictionary ";
const QString kWrongFile = "This is the wrong file! Lookup online help";

// The main window with the update command wired to its menu, on a fixture
// dictionary, shown and active, the focus in the keyword list.
struct Window : TestContext, MainWindowHarness
{
    explicit Window(const QString& path, const DictionaryPlaces& places = {})
        : TestContext(path), MainWindowHarness(context, path)
    {
        command = wireUpdateCommand(mainWindow, browsers, dictionary, diskWorker, desktop, places);
        command->progressInterval = 1ms;
        loadAndShow();
        ui.keywordList->setFocus();
        desktop.onMessage = [this](const RecordingDesktop::Message&) {
            const auto* progress = mainWindow.findChild<UpdateProgressDialog*>();
            progressOpenAtAMessage = progressOpenAtAMessage || (progress && progress->isVisible());
        };
    }

    // Runs File, Update to its end and notes what the progress window showed
    // meanwhile; false when it did not end in time.
    [[nodiscard]] bool update()
    {
        QSignalSpy finished(command, &UpdateCommand::finished);
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
            auto* progress = mainWindow.findChild<UpdateProgressDialog*>();
            if (!progress || !progress->isVisible() ||
                watched == controlNamed<QProgressBar>(*progress, "progressBar"))
                return;
            progressWasModal = progress->isModal();
            watched = controlNamed<QProgressBar>(*progress, "progressBar");
            highestProgress = std::max(
                highestProgress, controlNamed<QProgressBar>(*progress, "progressBar")->value());
            QObject::connect(controlNamed<QProgressBar>(*progress, "progressBar"),
                             &QProgressBar::valueChanged, &poll,
                             [this](int v) { highestProgress = std::max(highestProgress, v); });
        });
        poll.start();
        controlNamed<QAction>(mainWindow, "updateDictionaryAction")->trigger();
        // The merge waits up to kWriteLockWait for a dictionary another program holds.
        return !finished.isEmpty() || finished.wait(int(kWriteLockWait.count()) + 20'000);
    }

    UpdateCommand* command = nullptr;
    QPointer<QProgressBar> watched;
    int highestProgress = -1;
    bool progressWasModal = false;
    bool progressOpenAtAMessage = false;
};

} // namespace

class UpdateCommandTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsTheUpdate_data();
    void runsTheUpdate();
    void writeFailureSaysTheDictionaryWasNotUpdated();
    void windowAnswersWhileTheMergeWorks();
    void endingDuringTheMergeLeavesTheDictionaryWhole();
    void updateOfTheSystemCopyGoesToTheUsersCopy_data();
    void updateOfTheSystemCopyGoesToTheUsersCopy();
};

void UpdateCommandTest::runsTheUpdate_data()
{
    QTest::addColumn<QString>("update"); // the update file's records, or how it is broken
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<QString>("added");

    QTest::newRow("dialog cancelled") << "<cancel>" << QStringList() << false << "";
    QTest::newRow("not a database")
        << "<text>" << QStringList{"There is nothing to Update"} << false << "";
    QTest::newRow("empty update") << "" << QStringList{"There is nothing to Update"} << false << "";
    QTest::newRow("wrong record second")
        << "Rune\thttp://x/rune\tastro\nSigil\thttp://x/sigil\tAstro\n"
        << QStringList{kWrongFile +
                       "\rRecord 2 (\u201CSigil\u201D) does not have \u201Castro\u201D "
                       "in Names."}
        << false << "";
    QTest::newRow("wrong record without a key")
        << "\\N\thttp://x/rune\t\n"
        << QStringList{kWrongFile +
                       "\rRecord 1 (no keyword) does not have \u201Castro\u201D in Names."}
        << false << "";
    QTest::newRow("everything known")
        << "Tarot\thttp://x/tarot\tastro\n"
        << QStringList{kUpdated + "\r0 keywords were added; 1 was already in the dictionary."}
        << true << "";
    QTest::newRow("new records")
        << "Rune\thttp://x/rune\tastro\nAura "
           "2\thttp://x/aura\tastro\nSigil\thttp://x/sigil\tastro\n"
        << QStringList{kUpdated + "\r2 keywords were added; 1 was already in the dictionary."}
        << true << "Rune\thttp://x/rune\tastro\nSigil\thttp://x/sigil\tastro\n";
}

void UpdateCommandTest::runsTheUpdate()
{
    QFETCH(QString, update);
    QFETCH(QStringList, messages);
    QFETCH(bool, progress);
    QFETCH(QString, added);

    QTemporaryDir dir;
    const QString dictionaryPath = makeDictionary(dir, records(kDictionary));
    const QByteArray before = fileBytes(dictionaryPath);
    Window window(dictionaryPath);
    const QStringList keysBefore = window.listed();

    if (update == "<cancel>") {
        window.desktop.filesToChoose.enqueue(QString());
    } else if (update == "<text>") {
        const QString path = dir.filePath("update.txt");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Rune\thttp://x/rune\tastro\n");
        window.desktop.filesToChoose.enqueue(path);
    } else {
        window.desktop.filesToChoose.enqueue(makeDictionary(dir, records(update), "update.dll"));
    }

    QSignalSpy updated(window.command, &UpdateCommand::dictionaryUpdated);
    QVERIFY(window.update());

    QCOMPARE(window.desktop.fileDialogs, 1);
    // The Open dialog as it always was: no title, filter or folder of its own.
    QVERIFY(window.desktop.openDialogs.value(0) == FileDialogRequest{});
    QCOMPARE(window.desktop.messageTexts(), messages);
    // What is on screen may follow the dictionary now (the start page's count).
    QCOMPARE(updated.size(), progress ? 1 : 0);
    for (const RecordingDesktop::Message& m : window.desktop.messages) {
        QCOMPARE(m.icon, MessageIcon::Information);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        QCOMPARE(m.title, QString());
    }
    QCOMPARE(window.highestProgress, progress ? 50 : -1);
    QCOMPARE(window.progressWasModal, progress);
    QVERIFY(!window.progressOpenAtAMessage);
    QCOMPARE(window.command->progressTicks, 0);

    auto expected = records(kDictionary);
    for (const DictionaryEntry& e : records(added))
        expected.push_back(e);
    QCOMPARE(asText(readAllRecords(dictionaryPath)), asText(expected));
    if (added.isEmpty())
        QCOMPARE(fileBytes(dictionaryPath), before);
    // The list is not refilled: new keywords appear after a restart.
    QCOMPARE(window.listed(), keysBefore);
    QWidget* focus =
        messages.isEmpty() ? static_cast<QWidget*>(window.ui.keywordList) : window.ui.searchBox;
    // The window's own focus widget: it takes the keyboard focus as soon as the
    // window is active again after the modal progress window.
    QCOMPARE(window.mainWindow.focusWidget(), focus);
}

void UpdateCommandTest::writeFailureSaysTheDictionaryWasNotUpdated()
{
    QTemporaryDir dir;
    const QString dictionaryPath = makeDictionary(dir, records(kDictionary));
    const QByteArray before = fileBytes(dictionaryPath);
    Window window(dictionaryPath);
    window.desktop.filesToChoose.enqueue(
        makeDictionary(dir, records("Rune\thttp://x/rune\tastro\n"), "update.dll"));

    // Another program is in the middle of writing to the dictionary.
    auto writer = Database::open(dictionaryPath, Database::Access::ReadWrite);
    QVERIFY(writer);
    QVERIFY(writer->exec("BEGIN IMMEDIATE"));
    QVERIFY(writer->exec("INSERT INTO occult VALUES ('Wand', 'http://x/wand', 'cards')"));

    QVERIFY(window.update());
    QVERIFY(writer->exec("ROLLBACK"));

    QCOMPARE(window.desktop.messageTexts(),
             QStringList{"The dictionary was not updated: it is locked by another program"});
    QCOMPARE(window.desktop.messages.first().icon, MessageIcon::Information);
    // The progress window showed while the merge waited, and closed when it failed.
    QVERIFY(window.progressWasModal);
    QVERIFY(!window.progressOpenAtAMessage);
    QCOMPARE(fileBytes(dictionaryPath), before);
    QCOMPARE(window.mainWindow.focusWidget(), window.ui.searchBox);
}

// The merge runs off the interface thread: while it waits for another program's
// write, the window answers and the progress window holds its full bar; the
// message comes when the merge is done.
void UpdateCommandTest::windowAnswersWhileTheMergeWorks()
{
    QTemporaryDir dir;
    const QString dictionaryPath = makeDictionary(dir, records(kDictionary));
    Window window(dictionaryPath);
    window.desktop.filesToChoose.enqueue(
        makeDictionary(dir, records("Rune\thttp://x/rune\tastro\n"), "update.dll"));
    auto writer = Database::open(dictionaryPath, Database::Access::ReadWrite);
    QVERIFY(writer);
    QVERIFY(writer->exec("BEGIN IMMEDIATE"));
    QSignalSpy finished(window.command, &UpdateCommand::finished);

    controlNamed<QAction>(window.mainWindow, "updateDictionaryAction")->trigger();
    UpdateProgressDialog* progress = nullptr;
    QVERIFY(waitUntil(
        [&] {
            progress = window.mainWindow.findChild<UpdateProgressDialog*>();
            return progress && controlNamed<QProgressBar>(*progress, "progressBar")->value() == 50;
        },
        5000));
    // Ticks go on past the last step; the window stays until the work is done.
    QSignalSpy ticks(controlNamed<QTimer>(*progress, "tickTimer"), &QTimer::timeout);
    QVERIFY(waitUntil([&] { return ticks.size() >= 5; }, 5000));
    QVERIFY(progress->isVisible());
    QCOMPARE(controlNamed<QProgressBar>(*progress, "progressBar")->value(), 50);
    QVERIFY(window.desktop.messages.isEmpty());
    QVERIFY(window.command->isRunning());
    // A second File, Update meanwhile asks for no file.
    window.command->run();
    QCOMPARE(window.desktop.fileDialogs, 1);

    QVERIFY(writer->exec("ROLLBACK"));
    QVERIFY(finished.wait(10'000));
    QCOMPARE(window.desktop.messageTexts(),
             QStringList{kUpdated + "\r1 keyword was added; 0 were already in the dictionary."});
    QVERIFY(!window.mainWindow.findChild<UpdateProgressDialog*>() ||
            !window.mainWindow.findChild<UpdateProgressDialog*>()->isVisible());
    QCOMPARE(window.command->progressTicks, 0);
    QCOMPARE(asText(readAllRecords(dictionaryPath)),
             QStringList(asText(records(kDictionary)) << "Rune\thttp://x/rune\tastro"));
}

// The program ends while the merge works: the worker finishes it before it goes,
// and the dictionary holds every new record, not some.
void UpdateCommandTest::endingDuringTheMergeLeavesTheDictionaryWhole()
{
    QTemporaryDir dir;
    const QString dictionaryPath = makeDictionary(dir, records(kDictionary));
    const QString update = makeDictionary(
        dir, records("Rune\thttp://x/rune\tastro\nSigil\thttp://x/sigil\tastro\n"), "update.dll");
    {
        Window window(dictionaryPath);
        window.desktop.filesToChoose.enqueue(update);
        controlNamed<QAction>(window.mainWindow, "updateDictionaryAction")->trigger();
        QVERIFY(waitUntil(
            [&] { return window.mainWindow.findChild<UpdateProgressDialog*>() != nullptr; }, 5000));
    }
    QCOMPARE(asText(readAllRecords(dictionaryPath)),
             QStringList(asText(records(kDictionary)) << "Rune\thttp://x/rune\tastro"
                                                      << "Sigil\thttp://x/sigil\tastro"));
}

void UpdateCommandTest::updateOfTheSystemCopyGoesToTheUsersCopy_data()
{
    QTest::addColumn<bool>("dataFolderBlocked");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("message");
    QTest::newRow("copied, then updated") << false << "Rune\thttp://x/rune\tastro\n" << kUpdated;
    QTest::newRow("copy fails") << true << "Rune\thttp://x/rune\tastro\n"
                                << "The dictionary was not updated: cannot copy %1 to %2: ";
    // The update file is checked before the system copy is copied for it.
    QTest::newRow("wrong file: nothing copied") << false << "Rune\thttp://x/rune\tcards\n"
                                                << "This is the wrong file! Lookup online help";
    QTest::newRow("empty file: nothing copied") << false << ""
                                                << "There is nothing to Update";
}

void UpdateCommandTest::updateOfTheSystemCopyGoesToTheUsersCopy()
{
    QFETCH(bool, dataFolderBlocked);
    QFETCH(QString, update);
    QFETCH(QString, message);
    // An installed program: bin/, the user's data/ and the system copy in share/.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("share/lexivane"));
    const DictionaryPlaces places = dictionaryPlaces(dir.filePath("bin"), dir.filePath("data"));
    const QString systemCopy =
        makeDictionary(dir, records(kDictionary), "share/lexivane/occult.dll");
    QCOMPARE(systemCopy, places.systemCopy);
    if (dataFolderBlocked) {
        QFile blocker(dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QByteArray before = fileBytes(systemCopy);
    Window window(systemCopy, places);
    window.desktop.filesToChoose.enqueue(makeDictionary(dir, records(update), "update.dll"));

    QVERIFY(window.update());

    QCOMPARE(fileBytes(systemCopy), before);
    QCOMPARE(window.desktop.messages.size(), 1);
    const QString shown = window.desktop.messages.first().text;
    const bool updated = message == kUpdated;
    const QString expected =
        message.contains(u"%1") ? message.arg(systemCopy, places.userCopy) : message;
    QVERIFY2(shown.startsWith(expected), qPrintable(shown));
    if (!updated) {
        QCOMPARE(window.highestProgress, -1);
        QVERIFY(!QFile::exists(places.userCopy));
        QCOMPARE(window.dictionary.path(), systemCopy);
    } else {
        QCOMPARE(
            window.desktop.messageTexts(),
            QStringList{kUpdated + "\r1 keyword was added; 0 were already in the dictionary."});
        QCOMPARE(asText(readAllRecords(places.userCopy)),
                 QStringList(asText(records(kDictionary)) << "Rune\thttp://x/rune\tastro"));
        // Lookups read the updated copy from now on, as after a restart.
        QCOMPARE(window.dictionary.path(), places.userCopy);
        QCOMPARE(window.dictionary.current().size(), 3);
    }
}

QTEST_MAIN(UpdateCommandTest)
#include "tst_update_command.moc"
