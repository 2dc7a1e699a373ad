/*
 * Tests the platform layer: the setting-text transform, the Settings object and its file, window
 * placement, zoom steps, the single-instance claims on the runtime and data folders, the private
 * runtime folder, XDG variable cleanup and the large-allocation setup. initTestCase first points
 * QSettings' user-scope INI path at a temporary folder, so every Settings object made later writes
 * below configFolder_ and the tests can read those files raw. The single-instance rows start the
 * probe program as separate processes through Probe and read its one-line answer. The lock rows
 * plant files, links, pipes and sockets, then check what claimDataFolder did and that nothing
 * outside the data folder changed. Helpers in the anonymous namespace turn each Settings value to
 * and from text, so one data-driven test covers every value.
 */
#include "core/platform/LargeAllocations.h"
#include "core/platform/RuntimeFolder.h"
#include "core/platform/SettingText.h"
#include "core/platform/Settings.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/XdgVariables.h"
#include "core/platform/ZoomSteps.h"

#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lexivane;

namespace {

// Builds a string from UTF-16 code units, so rows can name characters above 127, or outside
// Latin-1, by number. An empty list gives an empty string.
QString fromCodes(const QList<int>& codes)
{
    QString text;
    for (int code : codes)
        text.append(QChar(char16_t(code)));
    return text;
}

// Gives the 95 characters from space (32) to tilde (126), the whole range the round-trip test
// expects to shift by 85 and come back unchanged.
QString printableAscii()
{
    QString text;
    for (int code = 32; code <= 126; ++code)
        text.append(QChar(char16_t(code)));
    return text;
}

// A settings file as the program wrote it before one object opened it: the
// reminder's date 12/3/26, View choices other than the defaults, and a maximized
// window.
const QByteArray kEarlierFile =
    "[Settings]\n"
    "%99%CA%C7%B6%C9%BE%C4%C3=\xc2\x86\xc2\x87\xc2\x84\xc2\x88\xc2\x84\xc2\x87\xc2\x8b\n"
    "\n"
    "[View]\n"
    "EnterShowsEntry=true\n"
    "FilterAsYouType=true\n"
    "KeepHistory=false\n"
    "PagesFillWindow=true\n"
    "ReadSavedCopiesFirst=true\n"
    "ShowEntryOnSelection=false\n"
    "ZoomFactor=1.25\n"
    "\n"
    "[Window]\n"
    "Height=700\n"
    "Maximized=true\n"
    "Width=900\n"
    "X=-40\n"
    "Y=1100\n";
// What Settings must report for kEarlierFile's View section. It is compared whole through
// Preferences' equality, so every field counts.
const Preferences kEarlierPreferences{true, false, true, 1.25, false, true, true};
// X=-40, Y=1100, 900 by 700, maximized, as in the Window section. The negative X must come back as
// written, not corrected.
const WindowGeometry kEarlierWindow{QRect(-40, 1100, 900, 700), true};

// One value of the settings as text: flags as true or false, geometry as
// "x,y,width,height,maximized", the popup's size as "width,height", the transformed value under
// "Duration".
QString valueText(const Settings& settings, Settings::Value which)
{
    // Matches the words the settings file itself uses, so rows can compare these strings with raw
    // file text and with setValueText's input.
    const auto flag = [](bool on) {
        return on ? QStringLiteral("true") : QStringLiteral("false");
    };
    switch (which) {
    case Settings::Value::FilterAsYouType:
        return flag(settings.filterAsYouType());
    case Settings::Value::ShowEntryOnSelection:
        return flag(settings.showEntryOnSelection());
    case Settings::Value::PagesFillWindow:
        return flag(settings.pagesFillWindow());
    case Settings::Value::ZoomFactor:
        // QString::number drops trailing zeros, so the default zoom prints as "1" and 1.25 as
        // "1.25", which is the form the rows expect.
        return QString::number(settings.zoomFactor());
    case Settings::Value::KeepHistory:
        return flag(settings.keepHistory());
    case Settings::Value::EnterShowsEntry:
        return flag(settings.enterShowsEntry());
    case Settings::Value::ReadSavedCopiesFirst:
        return flag(settings.readSavedCopiesFirst());
    case Settings::Value::MatchWithoutAccents:
        return flag(settings.matchWithoutAccents());
    case Settings::Value::ReaderView:
        return flag(settings.readerView());
    case Settings::Value::WindowGeometry: {
        const auto& kept = settings.windowGeometry();
        // No geometry is kept until one is set, so the default text for it is "none".
        if (!kept)
            return QStringLiteral("none");
        const QRect& r = kept->normal;
        return QString("%1,%2,%3,%4,%5")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(flag(kept->maximized));
    }
    case Settings::Value::PopupSize: {
        const auto& kept = settings.popupSize();
        // An empty optional is shown as "none", the same word setValueText turns back into an
        // empty QSize.
        return kept ? QString("%1,%2").arg(kept->width()).arg(kept->height())
                    : QStringLiteral("none");
    }
    case Settings::Value::FavoritesFolder:
        return settings.favoritesFolder();
    case Settings::Value::Shifted:
        // Read through the transform, so the text is the plain value that was set, not its stored
        // form.
        return settings.shiftedValue("Duration");
    }
    // Reached only for a value outside the enum, since every case above returns.
    return {};
}

// The inverse of valueText: text in the same form becomes a setter call, so a row can set its
// value and then compare it through valueText.
void setValueText(Settings& settings, Settings::Value which, const QString& text)
{
    switch (which) {
    // A choice is set through its row, as the View menu sets it.
    case Settings::Value::FilterAsYouType:
    case Settings::Value::ShowEntryOnSelection:
    case Settings::Value::PagesFillWindow:
    case Settings::Value::KeepHistory:
    case Settings::Value::EnterShowsEntry:
    case Settings::Value::ReadSavedCopiesFirst:
    case Settings::Value::MatchWithoutAccents:
    case Settings::Value::ReaderView:
        // Any text other than "true" sets the choice off.
        return settings.setChoice(which, text == u"true");
    case Settings::Value::ZoomFactor:
        // "1.25" becomes 1.25; the rows pass only numbers here.
        return settings.setZoomFactor(text.toDouble());
    case Settings::Value::WindowGeometry: {
        // The rows always give all five parts, in valueText's order: x, y, width, height,
        // maximized.
        const QStringList parts = text.split(u',');
        return settings.setWindowGeometry(
            {QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()),
             parts[4] == u"true"});
    }
    case Settings::Value::PopupSize: {
        const QStringList parts = text.split(u',');
        // "none" splits into one part, so it sets an empty QSize. The rows expect that to leave no
        // size kept.
        return settings.setPopupSize(parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt())
                                                       : QSize());
    }
    case Settings::Value::FavoritesFolder:
        return settings.setFavoritesFolder(text);
    case Settings::Value::Shifted:
        return settings.setShiftedValue("Duration", text);
    }
}

// Returns the whole contents of a file. When the file can't be opened it returns the marker "(no
// file)", so a missing file compares unequal to any real contents, even empty ones.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// One run of the stand-in program against the lock folder.
struct Probe
{
    // Each Probe owns one QProcess. Destroying the Probe destroys the QProcess, which kills the
    // probe if it is still running.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    // Runs the probe with folder, name and mode, in that order. The probe reads argv[1] as the
    // folder and argv[2] as the name, and needs exactly these three arguments. Returns true once
    // the process has started, within ten seconds.
    bool start(const QString& folder, const QString& name, const QString& mode)
    {
        process->start(QStringLiteral(LEXIVANE_INSTANCE_PROBE), {folder, name, mode});
        return process->waitForStarted(10000);
    }
    QString answer()
    {
        // A line may already be buffered from an earlier read; only when none is does this wait,
        // up to ten seconds, for more output.
        if (!process->canReadLine() && !process->waitForReadyRead(10000))
            return QStringLiteral("(no answer)");
        // The probe prints one word, "claimed" or "refused", and flushes at once; trimming drops
        // the newline.
        return QString::fromLatin1(process->readLine()).trimmed();
    }
    void release()
    {
        // A holding probe waits for one line on its standard input. Writing the line and closing
        // the channel makes fgets return either way, so the probe exits with 0 and its claim ends
        // with it.
        process->write("done\n");
        process->closeWriteChannel();
    }
};

// A lock as a program on this machine writes it: process, program, machine name,
// machine id, boot id.
QByteArray lockText(qint64 pid, const QString& program,
                    const QString& host = QSysInfo::machineHostName(),
                    const QByteArray& hostId = QSysInfo::machineUniqueId(),
                    const QByteArray& bootId = QSysInfo::bootUniqueId())
{
    // Each field ends in a newline, so the first line is the pid; plantedDataFolderLocks checks
    // that a new lock starts with the pid and a newline. The defaults take this machine's own name
    // and ids, so only the fields a row overrides differ.
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' +
           hostId + '\n' + bootId + '\n';
}

QString thisProgram()
{
    // Just the file name, the form the lock's program line holds.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Every entry below folder, with what a change to it would alter.
QMap<QString, QByteArray> snapshotOf(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    // Hidden and system entries are included, so a dot file or pipe made through a followed link
    // would also show up. The walk goes into subfolders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status = {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        // Mode, size and modification time to the nanosecond. A write, truncation, chmod or
        // replacement changes at least one of them.
        QByteArray facts = QByteArray::number(status.st_mode) + ' ' +
                           QByteArray::number(status.st_size) + ' ' +
                           QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
                           QByteArray::number(qint64(status.st_mtim.tv_nsec)) + ' ';
        // Contents are read only for regular files; reading a pipe would block.
        if (S_ISREG(status.st_mode))
            facts += fileBytes(path);
        entries.insert(path, facts);
    }
    return entries;
}

// A program listening on a local socket, as a running program's hand-over does.
struct ListeningSocket
{
    // Stays -1 when the socket could not be made, bound or set listening; the test checks this
    // before relying on the socket.
    int fd = -1;
    explicit ListeningSocket(const QString& path)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // Copies the path bytes into sun_path. The zeroed address supplies the terminating NUL
        // after them.
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind creates the socket file at path. listen, with a backlog of 4, makes connections to
        // it succeed, which is how a running program's hand-over looks from outside.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // Closing the descriptor leaves the socket file in place; it goes away with the temporary
    // folder.
    ~ListeningSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// QTest runs the slots in declaration order, with initTestCase before all of them. Each _data slot
// feeds the slot after it one row at a time.
class PlatformTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void transform_data();
    void transform();
    void printableTextSurvivesTheRoundTrip();
    void settingsAnnounceEachRealChange_data();
    void settingsAnnounceEachRealChange();
    void settingsReadTheFileOfEarlierVersions();
    void settingsReadBackWhatWasWritten();
    void settingsFileHoldsOnlyShiftedText();
    void settingsFileIsTheUsersAlone_data();
    void settingsFileIsTheUsersAlone();
    void preferencesLiveBesideTheShiftedSettings();
    void preferencesFromAHandEditedFile_data();
    void preferencesFromAHandEditedFile();
    void windowGeometryKept();
    void windowGeometryFromAHandEditedFile_data();
    void windowGeometryFromAHandEditedFile();
    void windowPlacement_data();
    void windowPlacement();
    void zoomSteps_data();
    void zoomSteps();
    void singleInstance_data();
    void singleInstance();
    void dataFolderHeldByOneProgram();
    void startsWhereNoLockCanBeMade_data();
    void startsWhereNoLockCanBeMade();
    void runtimeFolderIsThisUsersAlone_data();
    void runtimeFolderIsThisUsersAlone();
    void lockOfAnotherUserIsNotTrusted();
    void plantedDataFolderLocks_data();
    void plantedDataFolderLocks();
    void handOverNoteOfAnotherUserIsNotTrusted();
    void relativeXdgVariablesAreIgnored_data();
    void relativeXdgVariablesAreIgnored();
    void largeBlocksStayOnPagesOfTheirOwn();

private:
    // Created with the test object and removed with it. Every Settings file the tests make lands
    // here.
    QTemporaryDir configFolder_;
};

void PlatformTest::initTestCase()
{
    // If initTestCase fails, no test function runs, so no test can write outside the temporary
    // folder.
    QVERIFY(configFolder_.isValid());
    // From here on, QSettings in INI format and user scope keeps its files directly in this
    // folder. Settings("x") then writes configFolder_/x.ini, as settingsFileHoldsOnlyShiftedText
    // checks.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
}

void PlatformTest::transform_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    // The rows trace the transform: encoding adds 85 to each code and decoding subtracts it. For
    // example, "abc" is 97, 98, 99 and becomes 182, 183, 184.
    QTest::newRow("encode empty") << true << QString() << QString();
    QTest::newRow("decode empty") << false << QString() << QString();
    QTest::newRow("encode abc") << true << "abc" << fromCodes({182, 183, 184});
    QTest::newRow("decode abc") << false << fromCodes({182, 183, 184}) << "abc";
    QTest::newRow("order kept") << true << "cba" << fromCodes({184, 183, 182});
    QTest::newRow("encode space and tilde") << true << " ~" << fromCodes({117, 211});
    // 170 + 85 = 255 is the highest result encoding keeps. 171 and above would pass 255 and are
    // dropped, as the next row shows with 171 and 255.
    QTest::newRow("encode highest that fits") << true << fromCodes({170}) << fromCodes({255});
    QTest::newRow("encode drops above 170")
        << true << fromCodes({97, 171, 98, 255}) << fromCodes({182, 183});
    // The euro sign and the Cyrillic letter have codes far above 255 and are dropped, leaving only
    // a and b.
    QTest::newRow("encode drops outside the code page")
        << true << QString::fromUtf8("a\u20acb\u0442") << fromCodes({182, 183});
    // Control characters are shifted like any other: 0 becomes 85 and carriage return, 13, becomes
    // 98.
    QTest::newRow("encode control characters") << true << fromCodes({0, 13}) << fromCodes({85, 98});
    QTest::newRow("decode lowest that fits") << false << fromCodes({85}) << fromCodes({0});
    // Decoding drops codes below 85, which would go below zero, so 84 and 65 vanish from between
    // 182 and 183.
    QTest::newRow("decode drops below 85") << false << fromCodes({182, 84, 65, 183}) << "ab";
    // 0x20ac is above anything encoding can produce, so decoding drops it too.
    QTest::newRow("decode drops outside the code page")
        << false << fromCodes({182, 0x20ac, 183}) << "ab";
}

void PlatformTest::transform()
{
    QFETCH(bool, encode);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // Each row tests one direction only, chosen by the encode column.
    QCOMPARE(encode ? encodeSettingText(text) : decodeSettingText(text), result);
}

void PlatformTest::printableTextSurvivesTheRoundTrip()
{
    const QString text = printableAscii();
    const QString encoded = encodeSettingText(text);
    // No character in 32..126 is dropped, so the length is unchanged.
    QCOMPARE(encoded.size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        QCOMPARE(encoded[i].unicode(), text[i].unicode() + 85);
    QCOMPARE(decodeSettingText(encoded), text);
}

void PlatformTest::settingsAnnounceEachRealChange_data()
{
    QTest::addColumn<bool>("inFile");
    QTest::addColumn<Settings::Value>("which");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("changes"); // from the default

    using V = Settings::Value;
    // One entry per row, so the same rows can be added twice below, once with a file and once
    // without.
    const struct
    {
        const char* tag;
        V which;
        const char* value;
        bool changes;
    } rows[] = {
        {"filter as you type on", V::FilterAsYouType, "true", true},
        {"filter as you type off as it was", V::FilterAsYouType, "false", false},
        {"show entry on selection", V::ShowEntryOnSelection, "true", true},
        {"pages fill the window", V::PagesFillWindow, "true", true},
        {"zoom", V::ZoomFactor, "1.25", true},
        {"zoom as it was", V::ZoomFactor, "1", false},
        {"keep history off", V::KeepHistory, "false", true},
        {"keep history on as it was", V::KeepHistory, "true", false},
        {"enter shows the entry", V::EnterShowsEntry, "true", true},
        {"read saved copies first", V::ReadSavedCopiesFirst, "true", true},
        {"match without accents", V::MatchWithoutAccents, "true", true},
        {"reader view", V::ReaderView, "true", true},
        {"window geometry", V::WindowGeometry, "-40,1100,900,700,true", true},
        {"popup size", V::PopupSize, "600,420", true},
        {"no popup size: none kept", V::PopupSize, "none", false},
        {"favorites folder", V::FavoritesFolder, "/home/me/lists", true},
        {"favorites folder unset as it was", V::FavoritesFolder, "", false},
        {"transformed value", V::Shifted, "12/3/26", true},
    };
    // Every row runs twice: once with a named file, and once with an empty name, which gives a
    // Settings object with no file.
    for (const bool inFile : {true, false}) {
        for (const auto& row : rows)
            QTest::addRow("%s, %s", inFile ? "in a file" : "no file", row.tag)
                << inFile << row.which << QString(row.value) << row.changes;
    }
}

void PlatformTest::settingsAnnounceEachRealChange()
{
    QFETCH(bool, inFile);
    QFETCH(Settings::Value, which);
    QFETCH(QString, value);
    QFETCH(bool, changes);

    // Counts runs across rows so that each in-file row gets its own file, changes-1, changes-2 and
    // so on. A shared file would carry one row's value into the next.
    static int runs = 0;
    const QString name = inFile ? QString("changes-%1").arg(++runs) : QString();
    Settings settings(name);
    // From this point the spy records every changed signal together with its Value argument.
    QSignalSpy changed(&settings, &Settings::changed);

    setValueText(settings, which, value);
    // The round trip from text through the setter and the getter back to text must be exact, so
    // "1.25" must come back as "1.25".
    QCOMPARE(valueText(settings, which), value);
    // A row whose value equals the default must emit nothing; setting FilterAsYouType to false,
    // its default, counts as no change.
    QCOMPARE(changed.size(), changes ? 1 : 0);
    if (changes)
        QCOMPARE(changed.first().first().value<Settings::Value>(), which);
    // The same value again is no change.
    setValueText(settings, which, value);
    QCOMPARE(changed.size(), changes ? 1 : 0);
    // The other values are left as they were.
    const Settings defaults;
    // Walks every Value from 0 up to Shifted, the last case valueText handles, and compares each
    // untouched one with a fresh default object.
    for (int other = 0; other <= int(Settings::Value::Shifted); ++other) {
        const auto value = Settings::Value(other);
        if (value != which)
            QCOMPARE(valueText(settings, value), valueText(defaults, value));
    }

    // A new object on the same file reads what was written; without a file,
    // nothing outlives the object, and a write that changed nothing makes no file.
    Settings again(name);
    // With a file, the written value must come back. A value equal to the default reads the same
    // either way. Only a changed value with no file reads back as the default.
    QCOMPARE(valueText(again, which), inFile || !changes ? value : valueText(Settings(), which));
    // The file exists only when a name was given and something actually changed; setting a value
    // that is already the default writes nothing.
    QCOMPARE(QFile::exists(configFolder_.filePath(name + ".ini")), inFile && changes);
}

void PlatformTest::settingsReadTheFileOfEarlierVersions()
{
    // Writes the earlier program's bytes exactly as they are, as earlier.ini, so Settings reads
    // them as its own file.
    QFile file(configFolder_.filePath("earlier.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kEarlierFile);
    file.close();

    const Settings earlier(QStringLiteral("earlier"));
    // The key and value under [Settings] are stored in transformed form; reading them back gives
    // the plain text.
    QCOMPARE(earlier.shiftedValue("Duration"), "12/3/26");
    QCOMPARE(earlier.preferences(), kEarlierPreferences);
    // Comparing optionals: the geometry must be present, and equal.
    QCOMPARE(earlier.windowGeometry(), std::optional(kEarlierWindow));

    // The same values written now make the same file, with the choices added since.
    {
        // Scoped so that the object is destroyed before the file is read, and everything it writes
        // is done before the comparison.
        Settings now(QStringLiteral("now"));
        now.setShiftedValue("Duration", "12/3/26");
        now.setChoice(Settings::Value::FilterAsYouType, true);
        now.setChoice(Settings::Value::PagesFillWindow, true);
        now.setZoomFactor(1.25);
        now.setChoice(Settings::Value::KeepHistory, false);
        now.setChoice(Settings::Value::EnterShowsEntry, true);
        now.setChoice(Settings::Value::ReadSavedCopiesFirst, true);
        now.setWindowGeometry(kEarlierWindow);
        QCOMPARE(now.preferences(), kEarlierPreferences);
    }
    // The expected file is the earlier one with the two later choices inserted where their keys
    // sort, each at its default of false.
    QByteArray withLaterChoices = kEarlierFile;
    withLaterChoices.replace("KeepHistory=false\n",
                             "KeepHistory=false\nMatchWithoutAccents=false\n");
    withLaterChoices.replace("ReadSavedCopiesFirst=true\n",
                             "ReadSavedCopiesFirst=true\nReaderView=false\n");
    // A byte-for-byte match: key order, escapes, number formatting and the blank lines between
    // sections all have to agree.
    QCOMPARE(fileBytes(configFolder_.filePath("now.ini")), withLaterChoices);
}

void PlatformTest::settingsReadBackWhatWasWritten()
{
    Settings settings(QStringLiteral("readback"));
    // Nothing has been written under this name yet, so the value is empty.
    QCOMPARE(settings.shiftedValue("Duration"), QString());

    settings.setShiftedValue("Duration", "12/3/26");
    QCOMPARE(settings.shiftedValue("Duration"), "12/3/26");
    // A fresh object on the same name reads the value, so the write is not held only in the first
    // object.
    QCOMPARE(Settings(QStringLiteral("readback")).shiftedValue("Duration"), "12/3/26");
    // An unset key reads as an empty string, not as another key's value.
    QCOMPARE(settings.shiftedValue("Other"), QString());

    // A copy of the program under another file name keeps settings of its own.
    QCOMPARE(Settings(QStringLiteral("readback-copy")).shiftedValue("Duration"), QString());

    // Overwriting replaces the value, and none of the old text is left.
    settings.setShiftedValue("Duration", "1/1/27");
    QCOMPARE(settings.shiftedValue("Duration"), "1/1/27");
}

void PlatformTest::settingsFileIsTheUsersAlone_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("a file left open to others") << true;
}

void PlatformTest::settingsFileIsTheUsersAlone()
{
    QFETCH(bool, existing);
    // Each row has its own file name, so the two rows don't see each other's file.
    const QString name = existing ? QStringLiteral("open-mode") : QStringLiteral("new-mode");
    const QString path = configFolder_.filePath(name + ".ini");
    // Starts from nothing, in case an earlier run left the file behind.
    QFile::remove(path);
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[View]\nZoomFactor=1.5\n");
        file.close();
        // Mode 0644, readable by the group and by others: the state the row calls left open to
        // others.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther));
    }
    // The most open umask a user may start the program with.
    const mode_t before = ::umask(0);
    {
        // Built and destroyed while the umask is 0, so any file made in the meantime gets exactly
        // the mode the code asks for.
        Settings settings(name);
        settings.setZoomFactor(2.0);
        settings.setShiftedValue("Duration", "5/6/26");
    }
    ::umask(before);
    // Masking with 0x0777 keeps the user, group and other bits of QFile::Permissions and drops the
    // owner bits. Only read and write for the user may remain, whether the file was new or already
    // existed with wider rights.
    QCOMPARE(QFileInfo(path).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    // The file still reads as a settings file after its rights are narrowed.
    QCOMPARE(Settings(name).zoomFactor(), 2.0);
}

void PlatformTest::settingsFileHoldsOnlyShiftedText()
{
    Settings settings(QStringLiteral("onfile"));
    settings.setShiftedValue("Duration", "5/6/26");
    // The path follows from the QSettings path set in initTestCase: the name plus .ini.
    QCOMPARE(settings.filePath(), configFolder_.filePath("onfile.ini"));
    QVERIFY(QFile::exists(settings.filePath()));

    QSettings raw(settings.filePath(), QSettings::IniFormat);
    // There is no View section: only a shifted value was written, so nothing else reached the
    // file.
    QCOMPARE(raw.childGroups(), QStringList{"Settings"});
    raw.beginGroup("Settings");
    // Built as in the transform rows, with every code raised by 85, so neither the key nor the
    // value appears as plain text in the file.
    const QString durationKey =
        fromCodes({68 + 85, 117 + 85, 114 + 85, 97 + 85, 116 + 85, 105 + 85, 111 + 85, 110 + 85});
    QCOMPARE(raw.childKeys(), QStringList{durationKey});
    QCOMPARE(raw.value(durationKey).toString(),
             fromCodes({53 + 85, 47 + 85, 54 + 85, 47 + 85, 50 + 85, 54 + 85}));
}

void PlatformTest::preferencesLiveBesideTheShiftedSettings()
{
    const QString name = QStringLiteral("prefs");
    // A file with no View section reads as the default Preferences.
    QCOMPARE(Settings(name).preferences(), Preferences{});
    // A temporary object: it writes and is destroyed within this statement.
    Settings(name).setShiftedValue("Duration", "5/6/26");

    {
        Settings settings(name);
        settings.setChoice(Settings::Value::FilterAsYouType, true);
        settings.setChoice(Settings::Value::PagesFillWindow, true);
        settings.setZoomFactor(1.25);
        settings.setChoice(Settings::Value::KeepHistory, false);
        settings.setChoice(Settings::Value::EnterShowsEntry, true);
        settings.setChoice(Settings::Value::ReadSavedCopiesFirst, true);
    }
    // Read by a new object after the writing one has gone, so this checks the file, not memory.
    QCOMPARE(Settings(name).preferences(), kEarlierPreferences);
    // The shifted section is left as it was.
    QCOMPARE(Settings(name).shiftedValue("Duration"), "5/6/26");

    // Plain words a user can read and change in the file.
    QSettings raw(configFolder_.filePath("prefs.ini"), QSettings::IniFormat);
    // Exactly two groups, with the shifted values kept in a section of their own.
    QCOMPARE(raw.childGroups(), (QStringList{"Settings", "View"}));
    raw.beginGroup("View");
    QCOMPARE(raw.value("FilterAsYouType").toString(), "true");
    // Choices left at their default are written too: ShowEntryOnSelection was never set, yet it
    // reads as false rather than as missing.
    QCOMPARE(raw.value("ShowEntryOnSelection").toString(), "false");
    QCOMPARE(raw.value("PagesFillWindow").toString(), "true");
    // The zoom is stored as the text "1.25", which a user can edit.
    QCOMPARE(raw.value("ZoomFactor").toString(), "1.25");
    QCOMPARE(raw.value("KeepHistory").toString(), "false");
    QCOMPARE(raw.value("EnterShowsEntry").toString(), "true");
    QCOMPARE(raw.value("ReadSavedCopiesFirst").toString(), "true");
}

void PlatformTest::preferencesFromAHandEditedFile_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<bool>("filterAsYouType");
    QTest::addColumn<double>("zoomFactor");

    // Each row writes FilterAsYouType and ZoomFactor by hand and gives the values that must be
    // read back.
    QTest::newRow("as written") << "true"
                                << "1.5" << true << 1.5;
    // Case and surrounding blanks are ignored for flags.
    QTest::newRow("capitals and blanks") << " True "
                                         << "0.5" << true << 0.5;
    // "1" is not read as true: a flag that can't be read falls back to false.
    QTest::newRow("a number is not a flag") << "1"
                                            << "2" << false << 2.0;
    // A zoom that is not a number gives the default, 1.0.
    QTest::newRow("other words") << "yes"
                                 << "large" << false << 1.0;
    // The zoom is held between 0.25 and 5.0: 40 reads as 5.0, and in the next row 0.01 reads as
    // 0.25.
    QTest::newRow("zoom beyond the ends") << "false"
                                          << "40" << false << 5.0;
    QTest::newRow("zoom below the ends") << "false"
                                         << "0.01" << false << 0.25;
    // "nan" converts to a value that is no zoom at all, and it is replaced by the default, 1.0.
    QTest::newRow("zoom not a number") << "false"
                                       << "nan" << false << 1.0;
}

void PlatformTest::preferencesFromAHandEditedFile()
{
    QFETCH(QString, flag);
    QFETCH(QString, zoom);
    QFETCH(bool, filterAsYouType);
    QFETCH(double, zoomFactor);

    const QString name = QStringLiteral("edited");
    QFile file(configFolder_.filePath("edited.ini"));
    // Truncate, because every row writes the same edited.ini.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QString("[View]\nFilterAsYouType=%1\nZoomFactor=%2\n").arg(flag, zoom).toUtf8());
    file.close();

    const Preferences read = Settings(name).preferences();
    QCOMPARE(read.filterAsYouType, filterAsYouType);
    QCOMPARE(read.zoomFactor, zoomFactor);
    // Choices missing from the file take their defaults: false, false and true.
    QCOMPARE(read.showEntryOnSelection, false);
    QCOMPARE(read.pagesFillWindow, false);
    QCOMPARE(read.keepHistory, true);
}

void PlatformTest::windowGeometryKept()
{
    const QString name = QStringLiteral("geometry");
    // There is no Window section yet, so no geometry.
    QCOMPARE(Settings(name).windowGeometry(), std::nullopt);
    // Writes a View section first, to show that the geometry goes beside it without disturbing it.
    Settings(name).setZoomFactor(2.0);
    for (const WindowGeometry& geometry :
         {WindowGeometry{QRect(-40, 1100, 900, 700), true}, WindowGeometry{QRect(10, 20, 1, 1)}}) {
        Settings(name).setWindowGeometry(geometry);
        QCOMPARE(Settings(name).windowGeometry(), std::optional(geometry));
    }
    // Its own section, beside the preferences.
    QCOMPARE(Settings(name).zoomFactor(), 2.0);
    QSettings raw(configFolder_.filePath("geometry.ini"), QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), (QStringList{"View", "Window"}));
}

void PlatformTest::windowGeometryFromAHandEditedFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("read");
    // All four numbers must read, and width and height must be positive. Anything else gives no
    // geometry at all, not a partial one.
    QTest::newRow("as written") << "X=5\nY=-6\nWidth=700\nHeight=500\nMaximized=true" << true;
    QTest::newRow("no size") << "X=5\nY=6" << false;
    QTest::newRow("not numbers") << "X=left\nY=6\nWidth=700\nHeight=500" << false;
    // A width of 0 is refused, and so is a negative height in the next row.
    QTest::newRow("no width") << "X=5\nY=6\nWidth=0\nHeight=500" << false;
    QTest::newRow("a negative height") << "X=5\nY=6\nWidth=700\nHeight=-500" << false;
}

void PlatformTest::windowGeometryFromAHandEditedFile()
{
    QFETCH(QString, section);
    QFETCH(bool, read);
    QFile file(configFolder_.filePath("edited-window.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each row truncates the same file and rewrites it with just a Window section.
    file.write(("[Window]\n" + section + "\n").toUtf8());
    file.close();
    const auto geometry = Settings(QStringLiteral("edited-window")).windowGeometry();
    QCOMPARE(geometry.has_value(), read);
    if (read)
        QCOMPARE(*geometry, (WindowGeometry{QRect(5, -6, 700, 500), true}));
}

void PlatformTest::windowPlacement_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<int>("primary");
    QTest::addColumn<QRect>("expected");
    // A 1920 by 1080 primary screen and a 1280 by 1024 screen to its right.
    const QRect wide(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    QTest::newRow("on the only screen")
        << QRect(100, 100, 800, 600) << QList<QRect>{wide} << 0 << QRect(100, 100, 800, 600);
    QTest::newRow("on the second screen") << QRect(2000, 100, 800, 600) << QList<QRect>{wide, right}
                                          << 0 << QRect(2000, 100, 800, 600);
    // The window is centred on the primary: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    QTest::newRow("its screen is gone")
        << QRect(2000, 100, 800, 600) << QList<QRect>{wide} << 0 << QRect(560, 240, 800, 600);
    // primary is an index into screens, here 1, the wide screen listed second; the far-off window
    // is centred on it.
    QTest::newRow("far off, primary listed second")
        << QRect(-9000, 9000, 800, 600) << QList<QRect>{right, wide} << 1
        << QRect(560, 240, 800, 600);
    // At y = -590 only the lowest 10 pixels of the window are on screen and its top edge is above
    // the screen, so the window is centred.
    QTest::newRow("only its lower part shows")
        << QRect(100, -590, 800, 600) << QList<QRect>{wide} << 0 << QRect(560, 240, 800, 600);
    // With 64 pixels of the window's top still on the screen it stays where it was; the 10 pixels
    // in the next row are not enough.
    QTest::newRow("enough of the top edge to grab")
        << QRect(1920 - 64, 100, 800, 600) << QList<QRect>{wide} << 0
        << QRect(1920 - 64, 100, 800, 600);
    QTest::newRow("a sliver is not enough")
        << QRect(1920 - 10, 100, 800, 600) << QList<QRect>{wide} << 0 << QRect(560, 240, 800, 600);
    // A window larger than its screen is shrunk to the screen's size, at the screen's corner.
    QTest::newRow("larger than its screen")
        << QRect(0, 0, 3000, 2000) << QList<QRect>{wide} << 0 << QRect(0, 0, 1920, 1080);
    // The window is off every screen and wider than the primary, which is right here. Its width is
    // cut to 1280, x becomes 1920, and it is centred vertically: (1024 - 900) / 2 = 62.
    QTest::newRow("larger and off every screen")
        << QRect(5000, 0, 3000, 900) << QList<QRect>{right, wide} << 0
        << QRect(1920, 62, 1280, 900);
    // With no screens there is nothing to place against, so the saved rectangle comes back as it
    // was.
    QTest::newRow("no screens") << QRect(5000, 0, 800, 600) << QList<QRect>{} << 0
                                << QRect(5000, 0, 800, 600);
}

void PlatformTest::windowPlacement()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, screens);
    QFETCH(int, primary);
    QFETCH(QRect, expected);
    QCOMPARE(placeOnScreens(saved, screens, primary), expected);
}

void PlatformTest::zoomSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");

    // Each row gives the next step from "from" in each direction.
    QTest::newRow("actual size") << 1.0 << 1.1 << 0.9;
    // A value a hair above 1.25, as a saved zoom may read back, is treated as the 1.25 step:
    // zooming in goes to 1.5 and out to 1.1.
    QTest::newRow("a step read back with rounding") << 1.2500001 << 1.5 << 1.1;
    // 1.3 lies between 1.25 and 1.5, so each direction goes to the nearest step on its side.
    QTest::newRow("between steps") << 1.3 << 1.5 << 1.25;
    // The ends hold: zooming out from 0.25 stays there, and zooming in from 5.0 stays there.
    QTest::newRow("smallest") << 0.25 << 0.33 << 0.25;
    QTest::newRow("largest") << 5.0 << 5.0 << 4.0;
    // Beyond the largest step, both directions give 5.0.
    QTest::newRow("beyond the largest") << 7.0 << 5.0 << 5.0;
}

void PlatformTest::zoomSteps()
{
    QFETCH(double, from);
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(zoomedIn(from), in);
    QCOMPARE(zoomedOut(from), out);
}

void PlatformTest::singleInstance_data()
{
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QString>("firstEnds");
    QTest::addColumn<QString>("secondAnswer");

    // Columns: the name the second probe claims under, how the first probe ends before that, and
    // what the second must print.
    QTest::newRow("first still running") << "lexivane"
                                         << "no"
                                         << "refused";
    QTest::newRow("first has ended") << "lexivane"
                                     << "normally"
                                     << "claimed";
    QTest::newRow("first has crashed") << "lexivane"
                                       << "killed"
                                       << "claimed";
    // A different name uses a different lock file, so the second is not refused even though the
    // first still holds its own claim.
    QTest::newRow("copy under another name") << "lexivane2"
                                             << "no"
                                             << "claimed";
}

void PlatformTest::singleInstance()
{
    QFETCH(QString, secondName);
    QFETCH(QString, firstEnds);
    QFETCH(QString, secondAnswer);

    // A fresh folder for each row, so no lock is left over from an earlier row.
    QTemporaryDir folder;
    Probe first;
    // The first probe holds its claim until it gets a line on its standard input.
    QVERIFY(first.start(folder.path(), "lexivane", "hold"));
    QCOMPARE(first.answer(), "claimed");
    // The probe makes its lock as name.lock in the folder it is given.
    const QString lockFile = folder.filePath("lexivane.lock");
    QVERIFY(QFile::exists(lockFile));

    if (firstEnds == "normally") {
        // Sending the line lets the probe return 0 from main, ending its claim on the way.
        first.release();
        QVERIFY(first.process->waitForFinished(10000));
        QCOMPARE(first.process->exitCode(), 0);
    } else if (firstEnds == "killed") {
        // QProcess::kill sends SIGKILL on Unix, so the probe gets no chance to remove its lock.
        first.process->kill();
        QVERIFY(first.process->waitForFinished(10000));
        // A crash leaves its lock behind: the next start has to see through it.
        QVERIFY(QFile::exists(lockFile));
    }

    Probe second;
    // "once" is any mode other than hold: the probe answers and ends at once.
    QVERIFY(second.start(folder.path(), secondName, "once"));
    QCOMPARE(second.answer(), secondAnswer);
    QVERIFY(second.process->waitForFinished(10000));
    // The probe exits with 0 when it claimed and with 3 when it was refused.
    QCOMPARE(second.process->exitCode(), secondAnswer == "claimed" ? 0 : 3);

    if (firstEnds == "no") {
        // The first instance keeps running and keeps its claim.
        QCOMPARE(first.process->state(), QProcess::Running);
        // A third start, after the second has exited, shows that the refusal did not disturb the
        // first probe's claim.
        Probe third;
        QVERIFY(third.start(folder.path(), "lexivane", "once"));
        QCOMPARE(third.answer(), "refused");
        QVERIFY(third.process->waitForFinished(10000));
        // Released only now, so the first probe held its claim through both later starts.
        first.release();
        QVERIFY(first.process->waitForFinished(10000));
        QCOMPARE(first.process->exitCode(), 0);
    }
}

void PlatformTest::dataFolderHeldByOneProgram()
{
    // Two sessions of one user: runtime folders of their own, one data folder.
    QTemporaryDir runtimeA, runtimeB, data;
    // The test does not make this folder, yet the lock appears in it after claimDataFolder, as the
    // check below shows.
    const QString dataFolder = data.filePath("lexivane");
    // Held through a pointer so it can be destroyed partway through the test.
    auto first = std::make_unique<SingleInstance>("lexivane", runtimeA.path(), dataFolder);
    QVERIFY(first->claim());
    QVERIFY(first->claimDataFolder());
    QVERIFY(QFile::exists(data.filePath("lexivane/lexivane.lock")));

    SingleInstance second("lexivane", runtimeB.path(), dataFolder);
    // It has its own runtime folder, so the per-session claim succeeds; only the shared data
    // folder is contended.
    QVERIFY(second.claim());
    QVERIFY(!second.claimDataFolder());
    // The second learns from the hand-over note which socket the holder listens on, and that
    // socket is the first's own.
    QCOMPARE(second.dataFolderHandOverPath(), first->handOverSocketPath());
    // The note is the user's alone.
    struct stat note = {};
    QCOMPARE(::stat(data.filePath("lexivane/lexivane.handover").toLocal8Bit().constData(), &note),
             0);
    // The note has no group or other bits at all.
    QCOMPARE(note.st_mode & 077, 0u);

    // Once the first has ended, the folder is free and its note is gone with it.
    first.reset();
    QVERIFY(second.dataFolderHandOverPath().isEmpty());
    QVERIFY(second.claimDataFolder());
    // The second now holds the folder, and the note names its own socket.
    QCOMPARE(second.dataFolderHandOverPath(), second.handOverSocketPath());
}

void PlatformTest::startsWhereNoLockCanBeMade_data()
{
    QTest::addColumn<QString>("folder"); // below a scratch folder
    // A file where the folder should be stops even root from writing there.
    QTest::newRow("folder is a file") << "file";
    // A path inside a regular file can't be a folder.
    QTest::newRow("folder inside a file") << "file/run";
    // A folder whose parent does not exist; no lock file is made there either, as the check below
    // shows.
    QTest::newRow("folder missing") << "missing/run";
}

void PlatformTest::startsWhereNoLockCanBeMade()
{
    QFETCH(QString, folder);
    QTemporaryDir scratch;
    // The plain file that the first two rows put in the folder's way.
    QFile file(scratch.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // No lock file can be made, so nothing shows that another instance runs: the
    // program starts rather than calling itself a second instance.
    SingleInstance instance("lexivane", scratch.filePath(folder));
    QVERIFY(instance.claim());
    // lockFilePath names no existing file: the claim was granted without one.
    QVERIFY(!QFile::exists(instance.lockFilePath()));
}

void PlatformTest::runtimeFolderIsThisUsersAlone_data()
{
    // What XDG_RUNTIME_DIR names, what stands at the temporary folder's
    // "lexivane-UID", and which of the two holds the lock: "runtime", "own" or
    // "none" (the program then runs without the claim).
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("used");
    QTest::newRow("runtime folder ours") << "ours"
                                         << "missing"
                                         << "runtime";
    QTest::newRow("runtime unset: own folder made") << "unset"
                                                    << "missing"
                                                    << "own";
    QTest::newRow("runtime relative") << "relative"
                                      << "missing"
                                      << "own";
    QTest::newRow("runtime of another user") << "other user"
                                             << "missing"
                                             << "own";
    QTest::newRow("runtime open to others") << "open"
                                            << "missing"
                                            << "own";
    QTest::newRow("runtime open to the group") << "group"
                                               << "missing"
                                               << "own";
    QTest::newRow("own folder there, ours") << "unset"
                                            << "ours"
                                            << "own";
    // Another user took the name first: neither a lock nor a socket goes there.
    QTest::newRow("own folder of another user") << "unset"
                                                << "other user"
                                                << "none";
    QTest::newRow("own folder open to others") << "unset"
                                               << "open"
                                               << "none";
    QTest::newRow("own folder readable by the group") << "unset"
                                                      << "group reads"
                                                      << "none";
    QTest::newRow("own folder a link to ours") << "unset"
                                               << "link"
                                               << "none";
}

void PlatformTest::runtimeFolderIsThisUsersAlone()
{
    QFETCH(QString, runtime);
    QFETCH(QString, own);
    QFETCH(QString, used);
    // Handing a folder to another user needs chown to another uid, which only root may do.
    if ((runtime == u"other user" || own == u"other user") && ::geteuid() != 0)
        QSKIP("making a folder of another user needs root");

    QTemporaryDir scratch;
    QVERIFY(QDir(scratch.path()).mkpath("tmp"));
    const QString runtimePath = scratch.filePath("run");
    // The own folder is named with the effective uid. It sits inside the scratch tmp folder that
    // TMPDIR is pointed at below.
    const QString ownPath = scratch.filePath(QString("tmp/lexivane-%1").arg(::geteuid()));
    // Makes one path in the given state and returns true once it is set up. "missing", "unset" and
    // "relative" make nothing.
    const auto make = [](const QString& path, const QString& state) {
        if (state == u"missing" || state == u"unset" || state == u"relative")
            return true;
        if (state == u"link") {
            // The link's target is a real folder of ours with mode 0700, so the only thing that
            // can make it unacceptable is that it is reached through a link.
            QDir().mkpath(path + "-target");
            QFile::setPermissions(path + "-target",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return QFile::link(path + "-target", path);
        }
        const QByteArray native = QFile::encodeName(path);
        // The mode for each state: 0755 lets others in, 0770 lets the group write, and 0750 lets
        // the group read. Any other state, including "ours" and "other user", gets 0700.
        const mode_t mode = state == u"open"          ? 0755
                            : state == u"group"       ? 0770
                            : state == u"group reads" ? 0750
                                                      : 0700;
        // mkdir with 0700, then chmod: the umask can strip bits from mkdir's mode, but chmod sets
        // the mode exactly. For "other user" the folder is then given to another uid.
        return ::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), mode) == 0 &&
               (state != u"other user" || ::chown(native.constData(), 65534, 65534) == 0);
    };
    QVERIFY(make(runtimePath, runtime));
    QVERIFY(make(ownPath, own));

    // Both variables are saved, so the process environment can be put back once
    // privateRuntimeFolder has read them.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    if (runtime == u"unset")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime == u"relative" ? "run" : QFile::encodeName(runtimePath));
    qputenv("TMPDIR", QFile::encodeName(scratch.filePath("tmp")));
    // Called while the environment is changed. The result is kept and checked after the
    // environment is restored.
    const QString folder = privateRuntimeFolder();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTemp);

    // "runtime" expects the XDG_RUNTIME_DIR folder, "own" the tmp/lexivane-uid folder, and "none"
    // an empty string.
    const QString expected = used == u"runtime" ? runtimePath
                             : used == u"own"   ? ownPath
                                                : QString();
    QCOMPARE(folder, expected);
    // When the own folder is used, it ends up with mode 0700, including when privateRuntimeFolder
    // had to make it.
    if (used == u"own")
        QCOMPARE(QFileInfo(ownPath).permissions() & 0x0777,
                 QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // The claim goes where the folder is, and nowhere else.
    SingleInstance instance("lexivane", folder);
    // With an empty folder the claim still succeeds, as it does when no lock can be made.
    QVERIFY(instance.claim());
    // With no folder there is neither a lock path nor a socket path.
    QCOMPARE(instance.lockFilePath(), used == u"none" ? QString() : folder + "/lexivane.lock");
    QCOMPARE(instance.handOverSocketPath(),
             used == u"none" ? QString() : folder + "/lexivane.socket");
}

void PlatformTest::lockOfAnotherUserIsNotTrusted()
{
    if (::geteuid() != 0)
        QSKIP("making a file of another user needs root");
    // A lock of a live process, as a running instance leaves it, but the file is
    // another user's: it does not keep this user's program from starting.
    QTemporaryDir folder;
    // QLockFile writes a lock for this live process, so by its contents the file is a running
    // instance's lock.
    QLockFile planted(folder.filePath("lexivane.lock"));
    QVERIFY(planted.tryLock(0));
    // Then the lock is handed to another user.
    QCOMPARE(::chown(QFile::encodeName(planted.fileName()).constData(), 65534, 65534), 0);

    SingleInstance instance("lexivane", folder.path());
    // The claim succeeds despite the live lock, and the lock in place afterwards belongs to this
    // user.
    QVERIFY(instance.claim());
    struct stat lock = {};
    QCOMPARE(::stat(QFile::encodeName(instance.lockFilePath()).constData(), &lock), 0);
    QCOMPARE(lock.st_uid, ::geteuid());
}

void PlatformTest::plantedDataFolderLocks_data()
{
    // What stands at the data folder's lexivane.lock when a program starts, whether
    // the start takes the folder, and what the log says (a pattern; empty: nothing
    // checked).
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<QString>("logged");
    // The pattern for the warning given when a planted entry is moved aside. %1 is the reason, and
    // the parentheses are escaped for QRegularExpression.
    const QString movedAside = QStringLiteral("left by no running program \\(%1\\): moved aside");
    QTest::newRow("empty") << "empty" << true << movedAside.arg("it is empty");
    QTest::newRow("text") << "text" << true << movedAside.arg("it holds no lock's text");
    QTest::newRow("folder") << "folder" << true << movedAside.arg("it is a folder");
    QTest::newRow("link to a file outside")
        << "link to file" << true << movedAside.arg("it is a link to .*");
    QTest::newRow("link to a folder outside")
        << "link to folder" << true << movedAside.arg("it is a link to .*");
    QTest::newRow("link to nothing")
        << "dangling link" << true << movedAside.arg("it is a link to .*");
    QTest::newRow("pipe") << "pipe" << true << movedAside.arg("it is not a file");
    // In these rows the planted lock is replaced with no warning checked: a dead pid, an earlier
    // boot, and a live process that is not this program though the lock names it so.
    QTest::newRow("dead process, this boot") << "dead process" << true << QString();
    QTest::newRow("live process, earlier boot") << "earlier boot" << true << QString();
    QTest::newRow("live other program under this one's name")
        << "other program as ours" << true << QString();
    QTest::newRow("live other program")
        << "other program" << true << movedAside.arg("it names another program, sleep");
    QTest::newRow("another user") << "other user" << true << QString();
    // These locks are honoured: this live process on this machine, a lock from another machine
    // (reported in the log), and plain text when the hand-over note's socket answers.
    QTest::newRow("live program, this machine") << "live" << false << QString();
    QTest::newRow("another machine")
        << "other host" << false
        << QStringLiteral("held by a program on another machine, elsewhere.example");
    QTest::newRow("text, but the program answers") << "text, answering" << false << QString();
}

void PlatformTest::plantedDataFolderLocks()
{
    QFETCH(QString, planted);
    QFETCH(bool, claimed);
    QFETCH(QString, logged);
    if (planted == u"other user" && ::geteuid() != 0)
        QSKIP("making a file of another user needs root");

    QTemporaryDir scratch;
    // A runtime folder, a data folder, and an outside folder whose contents a followed link could
    // touch.
    const QString runtime = scratch.filePath("run");
    const QString data = scratch.filePath("data/lexivane");
    const QString outside = scratch.filePath("outside");
    for (const QString& folder : {runtime, data, QString(outside + "/folder")})
        QVERIFY(QDir().mkpath(folder));
    // The runtime folder is made private to its owner, like a real runtime folder.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile target(outside + "/file");
    QVERIFY(target.open(QIODevice::WriteOnly));
    // The outside file must still hold this content afterwards, in the rows where a link points at
    // it.
    target.write("not a lock\n");
    target.close();
    // An entry inside the outside folder, so any change made through a link to that folder would
    // show up.
    QFile inside(outside + "/folder/inside");
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();

    const QString lockPath = data + "/lexivane.lock";
    // Writes bytes at the lock path; true only if all of them were written.
    const auto write = [&lockPath](const QByteArray& bytes) {
        QFile lock(lockPath);
        return lock.open(QIODevice::WriteOnly) && lock.write(bytes) == bytes.size();
    };
    QProcess other;
    // Starts a sleep of 60 seconds and returns its pid, or -1 if it didn't start. The sleep is
    // killed after the claim.
    const auto otherPid = [&other]() -> qint64 {
        other.start("sleep", {"60"});
        return other.waitForStarted(10000) ? other.processId() : -1;
    };
    std::unique_ptr<ListeningSocket> answering;
    if (planted == u"empty") {
        // An empty byte array: the lock file exists with nothing in it.
        QVERIFY(write({}));
    } else if (planted == u"text") {
        QVERIFY(write("Application is running\n"));
    } else if (planted == u"text, answering") {
        QVERIFY(write("Application is running\n"));
        // The note of a program that runs with another runtime folder.
        answering = std::make_unique<ListeningSocket>(scratch.filePath("socket"));
        QVERIFY(answering->fd >= 0);
        QFile note(data + "/lexivane.handover");
        QVERIFY(note.open(QIODevice::WriteOnly));
        // The note holds just the socket path, with no newline.
        note.write(QFile::encodeName(scratch.filePath("socket")));
    } else if (planted == u"folder") {
        QVERIFY(QDir().mkpath(lockPath + "/inner"));
    } else if (planted == u"link to file") {
        QVERIFY(QFile::link(outside + "/file", lockPath));
    } else if (planted == u"link to folder") {
        QVERIFY(QFile::link(outside + "/folder", lockPath));
    } else if (planted == u"dangling link") {
        QVERIFY(QFile::link(outside + "/missing", lockPath));
    } else if (planted == u"pipe") {
        // A FIFO, which is neither a regular file nor a folder.
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
    } else if (planted == u"dead process") {
        // Runs a program that ends at once, so the pid then belongs to a process that has ended.
        QProcess ended;
        ended.start("true", QStringList());
        QVERIFY(ended.waitForStarted(10000));
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished(10000));
        QVERIFY(write(lockText(pid, thisProgram())));
    } else if (planted == u"earlier boot") {
        // This very process, so that only the boot tells the lock is old.
        QVERIFY(write(lockText(QCoreApplication::applicationPid(), thisProgram(),
                               QSysInfo::machineHostName(), QSysInfo::machineUniqueId(),
                               "00000000-0000-0000-0000-000000000000")));
    } else if (planted == u"other program as ours") {
        // A live pid, but the program line names this test program; the row expects the lock to be
        // taken anyway.
        const qint64 pid = otherPid();
        QVERIFY(pid > 0);
        QVERIFY(write(lockText(pid, thisProgram())));
    } else if (planted == u"other program") {
        const qint64 pid = otherPid();
        QVERIFY(pid > 0);
        QVERIFY(write(lockText(pid, "sleep")));
    } else if (planted == u"other user") {
        // A lock of this live program, handed to another user; the row expects it not to be
        // honoured.
        QVERIFY(write(lockText(QCoreApplication::applicationPid(), thisProgram())));
        QCOMPARE(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534), 0);
    } else if (planted == u"live") {
        // This process's own pid and name: a live instance of this program on this machine.
        QVERIFY(write(lockText(QCoreApplication::applicationPid(), thisProgram())));
    } else if (planted == u"other host") {
        // Another host name and machine id; the boot id stays this machine's.
        QVERIFY(write(lockText(QCoreApplication::applicationPid(), thisProgram(),
                               "elsewhere.example", "0123456789abcdef0123456789abcdef")));
    } else {
        // An unknown row name stops the row here.
        QFAIL("no such planted lock");
    }
    // A FIFO is not read, because opening it for reading would wait for a writer that never comes.
    const QByteArray plantedBytes = planted == u"pipe" ? QByteArray() : fileBytes(lockPath);
    // The state of everything outside the data folder before the claim.
    const QMap<QString, QByteArray> outsideBefore = snapshotOf(outside);

    // The lock is the user's alone however open the umask is.
    const mode_t umask = ::umask(0);
    // The umask is 0 only around this object's claims, so the modes are exactly the ones
    // SingleInstance sets.
    SingleInstance instance("lexivane", runtime, data);
    // The runtime-folder claim is separate; only the data folder is contested in these rows.
    QVERIFY(instance.claim());
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    const bool took = instance.claimDataFolder();
    ::umask(umask);
    // Ends the sleep, if one was started, now that the claim has looked at it.
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished(10000);
    }
    QCOMPARE(took, claimed);

    // No link was followed to change, remove or add anything outside.
    QCOMPARE(snapshotOf(outside), outsideBefore);
    // Entries moved aside keep the lock's name followed by .stale- and a suffix. QDir::System
    // makes a FIFO show in the listing.
    const QStringList aside =
        QDir(data).entryList({"lexivane.lock.stale-*"}, QDir::AllEntries | QDir::System);
    struct stat lock = {};
    // Something stands at the lock path in every row: the planted entry when it is honoured, the
    // new lock when it is taken.
    QCOMPARE(::lstat(QFile::encodeName(lockPath).constData(), &lock), 0);
    if (!claimed) {
        // Honoured: left as it was.
        QVERIFY(aside.isEmpty());
        QCOMPARE(fileBytes(lockPath), plantedBytes);
        return;
    }
    QVERIFY(S_ISREG(lock.st_mode));
    // The new lock belongs to this user, has mode 0600 even under umask 0, and starts with this
    // process's pid and a newline.
    QCOMPARE(lock.st_uid, ::geteuid());
    QCOMPARE(lock.st_mode & 0777, 0600u);
    QVERIFY(fileBytes(lockPath).startsWith(
        QByteArray(QByteArray::number(QCoreApplication::applicationPid()) + '\n')));
    // Only rows whose warning says "moved aside" must leave exactly one entry beside the lock; the
    // others may have replaced the entry outright.
    if (logged.contains(u"moved aside")) {
        // What stood there is kept as it was, beside the new lock.
        QCOMPARE(aside.size(), 1);
        const QString kept = data + u'/' + aside.first();
        // A link is kept as a link, not as a copy of what it pointed to. A folder keeps its
        // contents and a file its bytes. A pipe's bytes were never read, so none are compared.
        if (planted.contains(u"link"))
            QVERIFY(QFileInfo(kept).isSymLink());
        else if (planted == u"folder")
            QVERIFY(QFileInfo::exists(kept + "/inner"));
        else if (planted != u"pipe")
            QCOMPARE(fileBytes(kept), plantedBytes);
    }
}

void PlatformTest::handOverNoteOfAnotherUserIsNotTrusted()
{
    if (::geteuid() != 0)
        QSKIP("making a file of another user needs root");
    // The data folder is held and its note names a socket, but the note is another
    // user's: a term handed over there could reach that user's program.
    QTemporaryDir runtimeA, runtimeB, data;
    const QString dataFolder = data.filePath("lexivane");
    // Held by the first, which writes the hand-over note in the data folder.
    SingleInstance first("lexivane", runtimeA.path(), dataFolder);
    QVERIFY(first.claim());
    QVERIFY(first.claimDataFolder());
    const QByteArray note = QFile::encodeName(data.filePath("lexivane/lexivane.handover"));
    // Only the note goes to another user; the lock stays the first's.
    QCOMPARE(::chown(note.constData(), 65534, 65534), 0);

    SingleInstance second("lexivane", runtimeB.path(), dataFolder);
    QVERIFY(second.claim());
    QVERIFY(!second.claimDataFolder());
    // The second is refused the folder and gets no socket to hand over to.
    QCOMPARE(second.dataFolderHandOverPath(), QString());
}

void PlatformTest::relativeXdgVariablesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("left"); // "-" for unset
    QTest::newRow("relative data home")
        << QByteArray("XDG_DATA_HOME") << QByteArray("data") << QByteArray("-");
    QTest::newRow("dot-relative config home")
        << QByteArray("XDG_CONFIG_HOME") << QByteArray("./conf") << QByteArray("-");
    QTest::newRow("absolute data home kept")
        << QByteArray("XDG_DATA_HOME") << QByteArray("/home/u/data") << QByteArray("/home/u/data");
    // Relative entries are dropped from a colon-separated list, and the absolute ones stay in
    // order.
    QTest::newRow("relative entries of a list")
        << QByteArray("XDG_DATA_DIRS") << QByteArray("share:/usr/share:../x:/opt/share")
        << QByteArray("/usr/share:/opt/share");
    // When every entry is relative, the variable is unset rather than left empty.
    QTest::newRow("list of relative entries only")
        << QByteArray("XDG_CONFIG_DIRS") << QByteArray("etc:more") << QByteArray("-");
}

void PlatformTest::relativeXdgVariablesAreIgnored()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, left);
    const QByteArray saved = qgetenv(name.constData());
    // Whether the variable was set is recorded apart from its value, because an empty value and no
    // variable are restored differently.
    const bool wasSet = qEnvironmentVariableIsSet(name.constData());
    qputenv(name.constData(), value);
    // Acts on the whole environment, but only the row's one variable is checked.
    ignoreRelativeXdgVariables();
    const bool set = qEnvironmentVariableIsSet(name.constData());
    const QByteArray now = qgetenv(name.constData());
    if (wasSet)
        qputenv(name.constData(), saved);
    else
        qunsetenv(name.constData());
    // "-" stands for unset, as in the data column.
    QCOMPARE(set ? now : QByteArray("-"), left);
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer replaces malloc and free, so glibc's allocator figures would not describe these
// allocations.
#define ALLOCATOR_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The same check for compilers that report the sanitizer through __has_feature.
#define ALLOCATOR_REPLACED 1
#endif
#endif

// Called through a pointer the compiler cannot see through, so that an allocation
// freed unused is not left out.
void* (*volatile allocate)(std::size_t) = std::malloc;

void PlatformTest::largeBlocksStayOnPagesOfTheirOwn()
{
#if !defined(__GLIBC__) || defined(ALLOCATOR_REPLACED)
    QSKIP("the C library's allocator is not the one in use");
#else
    // Called before the allocations, so its effect on the allocator applies to them.
    returnLargeAllocationsToTheSystem();
    // Freeing a block larger than the next one made the library take the next
    // from the heap, where its pages stay with the program once it is freed.
    char* larger = static_cast<char*>(allocate(4 * 1024 * 1024));
    QVERIFY(larger);
    // Touches every byte, so the memory is really used.
    std::memset(larger, 1, 4 * 1024 * 1024);
    // Freeing a block this size is what, as the comment above says, would otherwise send the next
    // large block to the heap.
    std::free(larger);
    // hblkhd counts the bytes in blocks the allocator mapped as pages of their own.
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    // A block four times kLargeAllocationBytes, which must still get pages of its own after the
    // larger block was freed.
    char* block = static_cast<char*>(allocate(kLargeAllocationBytes * 4));
    QVERIFY(block);
    std::memset(block, 1, kLargeAllocationBytes * 4);
    const std::size_t mappedWith = mallinfo2().hblkhd;
    std::free(block);
    // The mapped bytes must grow by at least the block's size while it is held; a block taken from
    // the heap would leave hblkhd unchanged.
    QVERIFY2(mappedWith >= mappedBefore + kLargeAllocationBytes * 4,
             qPrintable(QStringLiteral("blocks on pages of their own: %1 bytes before, %2 with "
                                       "a block of %3")
                            .arg(mappedBefore)
                            .arg(mappedWith)
                            .arg(kLargeAllocationBytes * 4)));
#endif
}

// Creates a QCoreApplication without a GUI and runs every slot; applicationFilePath, used for the
// lock's program name, needs that application object.
QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
