/*
 * Drives the outreach windows through their controls: the main window's links and commands, the
 * about dialog, the web-search window's forum link, and the refer-a-friend window left behind when
 * the main window is left. MainWindowFixture builds a main window over a one-word dictionary and
 * wires the outreach commands into it. FarewellFixture builds a refer-a-friend window on its own.
 * Each test then reads the RecordingDesktop for addresses opened, messages shown and requests to
 * end the program. Deletions queued by closed windows are flushed by hand before checking that the
 * windows are gone.
 */
#include "browser/WebEngineTestMain.h"
#include "core/platform/ProgramVersion.h"
#include "features/outreach/OutreachCommands.h"
#include "support/Controls.h"
#include "support/Fixtures.h"
#include "support/MainWindowHarness.h"
#include "ui/browser/BrowserWindows.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/ReferAFriendWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/ShutDownProgram.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

// Expected address prefixes: the main site and the help site.
const QString kSite = "http://www.orvendal.example";
const QString kHelpSite = "http://help.orvendal.example";

// Collects shown top-level widgets of window or dialog type only, so popups and tooltips don't
// count when a test expects exactly one window.
QList<QWidget*> visibleWindows()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            shown.append(w);
    return shown;
}

void click(QWidget* widget)
{
    // With no position given, QTest clicks the centre of the widget.
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Clicks a control of the main window by name, whatever its kind.
void activate(MainWindow& mainWindow, const QString& name)
{
    // Actions are searched first, so if an action and a widget share a name, the action is
    // triggered. QFAIL returns only from this helper; the calling test goes on but is already
    // marked failed.
    if (auto* action = mainWindow.findChild<QAction*>(name))
        action->trigger();
    else if (auto* widget = mainWindow.findChild<QWidget*>(name))
        click(widget);
    else
        QFAIL(qPrintable("no control " + name));
}

// Deletes the windows that closed with "delete on close".
void flushDeletes()
{
    // Deferred deletes normally wait for the event loop. Sending them here runs the deletions at
    // once, so QPointers to closed windows read null right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A main window with the outreach commands wired, over a one-word dictionary.
struct Dictionary
{
    // Declared before path, so the folder exists when makeDictionary runs during member
    // initialisation.
    QTemporaryDir dir;
    QString path = makeDictionary(dir, QStringList{"Tarot"});
};

// Base classes are built in the listed order. The dictionary file therefore exists before
// TestContext receives path, and the context exists before MainWindowHarness uses it. Reordering
// the bases would hand uninitialised members to the later constructors.
struct MainWindowFixture : Dictionary, TestContext, MainWindowHarness
{
    MainWindowFixture() : TestContext(path), MainWindowHarness(context, path)
    {
        // The outreach commands are wired after the harness has built the main window and
        // browsers.
        wireOutreachCommands(mainWindow, context, browsers);
    }
    ~MainWindowFixture()
    {
        // Leaving the main window leaves a refer-a-friend window that no fixture member owns.
        // Deleting every such top-level here keeps it from showing up in later tests' window
        // lists.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReferAFriendWindow*>(w))
                delete w;
    }
    // Returns the first top-level refer-a-friend window, or nullptr when there is none.
    ReferAFriendWindow* farewell() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* nag = qobject_cast<ReferAFriendWindow*>(w))
                return nag;
        return nullptr;
    }
};

// A refer-a-friend window on its own.
struct FarewellFixture
{
    RecordingDesktop desktop;
    // The context's desktop refers to the recorder, so everything the window does is recorded. The
    // recorder is declared first, so it outlives the window.
    AppContext context{.desktop = desktop};
    // Declared after context, so the context is complete when the window is built with it.
    ReferAFriendWindow window{context};

    FarewellFixture()
    {
        // load fills the window, including its appeal label. Tests call it again to draw a new
        // appeal.
        window.load();
        window.show();
    }
    QWidget* field(const QString& name) { return window.findChild<QWidget*>(name); }
    QString text(const QString& name)
    {
        QWidget* w = field(name);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        // Only the message field is a QPlainTextEdit; the other field names used here are
        // QLineEdits.
        return static_cast<QPlainTextEdit*>(w)->toPlainText();
    }
    void setText(const QString& name, const QString& text)
    {
        QWidget* w = field(name);
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(text);
        else
            static_cast<QPlainTextEdit*>(w)->setPlainText(text);
    }
};

} // namespace

class OutreachWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mainWindowLinks_data();
    void mainWindowLinks();
    void makeMoneyIsOffTheMenuBar();
    void forumAdvertisementOfAWebSearchWindow();
    void aboutWindowIsModalWithItsLinks();
    void farewellPicksEveryAppeal();
    void farewellLinks();
    void farewellIsAWindowToAssistiveTechnology();
    void placeholders_data();
    void placeholders();
    void spaceInEmailFields_data();
    void spaceInEmailFields();
    void submission_data();
    void submission();
    void leavingTheMainWindow_data();
    void leavingTheMainWindow();
    void shutDownClosesEveryWindowOnce();
};

void OutreachWindowsTest::mainWindowLinks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("address");
    // Each row names a control by object name and the single address it must open. Donate is
    // reached from both the menu and a button, and both advertisement links open the home page.
    QTest::newRow("Online Help") << "onlineHelpAction" << kSite + "/lexivane/lexivane-help.html";
    QTest::newRow("Visit Us Online") << "visitWebsiteAction" << kSite;
    QTest::newRow("Check for Software Update")
        << "checkForNewVersionAction" << kSite + "/lexivane/download-lexivane.html";
    QTest::newRow("Donate menu") << "donateAction" << kHelpSite + "/donate.html";
    QTest::newRow("Donate button") << "donateButton" << kHelpSite + "/donate.html";
    QTest::newRow("Make Money Online")
        << "fullBrandingOfferAction" << kHelpSite + "/fully-branded.html";
    QTest::newRow("fully-branded label")
        << "fullBrandingOfferLink" << kHelpSite + "/fully-branded.html";
    QTest::newRow("co-branding label") << "coBrandingOfferLink" << kHelpSite + "/co-brand.html";
    QTest::newRow("forum advertisement") << "forumAdLink" << kSite;
    QTest::newRow("other program advertisement") << "otherProgramAdLink" << kSite;
}

void OutreachWindowsTest::mainWindowLinks()
{
    QFETCH(QString, control);
    QFETCH(QString, address);
    MainWindowFixture f;
    f.mainWindow.show();
    // Each control must open exactly one address, show no message and leave the main window open.
    activate(f.mainWindow, control);
    QCOMPARE(f.desktop.openedAddresses, QStringList{address});
    QVERIFY(f.desktop.messages.isEmpty());
    QVERIFY(f.mainWindow.isVisible());
}

void OutreachWindowsTest::makeMoneyIsOffTheMenuBar()
{
    MainWindowFixture f;
    f.mainWindow.show();
    // The full-branding action still exists (the link rows trigger it), but it is hidden from the
    // menu while Donate stays visible.
    QVERIFY(!controlNamed<QAction>(f.mainWindow, "fullBrandingOfferAction")->isVisible());
    QVERIFY(controlNamed<QAction>(f.mainWindow, "donateAction")->isVisible());
}

void OutreachWindowsTest::forumAdvertisementOfAWebSearchWindow()
{
    // Offline, so the web-search window shows its notice and requests nothing.
    MainWindowFixture f;
    f.mainWindow.show();
    // Opening the search twice checks that the forum link still works the second time: each click
    // adds one home-page address.
    for (int search = 0; search < 2; ++search) {
        f.browsers.openWebSearch("tarot");
        WebSearchWindow* window = f.browsers.webSearch();
        QVERIFY(window);
        click(controlNamed<ClickableLabel>(*window, "forumAdLink"));
    }
    QCOMPARE(f.desktop.openedAddresses, (QStringList{kSite, kSite}));
}

void OutreachWindowsTest::aboutWindowIsModalWithItsLinks()
{
    MainWindowFixture f;
    f.mainWindow.show();
    bool inspected = false;
    // The about dialog is modal, so triggering its action blocks until the dialog closes. A
    // zero-delay timer fires inside the dialog's own event loop to inspect it and close it.
    // inspected is set only after the dialog is found, so a missing dialog makes the check after
    // the trigger fail.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        QVERIFY(about);
        inspected = true;
        QVERIFY(about->isModal());
        QCOMPARE(about->parentWidget(), &f.mainWindow);
        QCOMPARE(about->windowTitle(), "Lexivane v" + kProgramVersion);
        QCOMPARE(controlNamed<QLabel>(*about, "titleLabel")->text(),
                 "Lexivane v" + kProgramVersion);
        QVERIFY(
            controlNamed<QLabel>(*about, "purposeLabel")
                ->text()
                .startsWith(
                    "Lexivane Software is a collection of all possible Occult related words. This "
                    "software is an easy reference of words and definitions related to occult, "
                    "metaphysics, witchcraft and pagan. "));
        QCOMPARE(controlNamed<QLabel>(*about, "fullBrandingOfferText")->text(),
                 "Home Business Opportunity. Start your own Internet business and make money "
                 "online. Get this software fully branded for your website.");
        QCOMPARE(controlNamed<ClickableLabel>(*about, "fullBrandingDetailsLink")->text(),
                 "Click here for more details.");
        QCOMPARE(controlNamed<ClickableLabel>(*about, "productPageLink")->text(),
                 "Click here to visit us");
        QVERIFY(controlNamed<ClickableLabel>(*about, "homePageLink")
                    ->text()
                    .contains("www.orvendal.example"));
        QCOMPARE(controlNamed<QPushButton>(*about, "okButton")->text(), "OK");
        // Clicking the links opens their pages in click order and leaves the dialog open.
        click(controlNamed<ClickableLabel>(*about, "productPageLink"));
        click(controlNamed<ClickableLabel>(*about, "fullBrandingDetailsLink"));
        click(controlNamed<ClickableLabel>(*about, "homePageLink"));
        QVERIFY(about->isVisible());
        // OK closes the dialog and ends its loop, so the trigger returns.
        click(controlNamed<QPushButton>(*about, "okButton"));
    });
    controlNamed<QAction>(f.mainWindow, "aboutAction")->trigger();
    QVERIFY(inspected);
    QCOMPARE(f.desktop.openedAddresses,
             (QStringList{kSite + "/lexivane/", kHelpSite + "/fully-branded.html", kSite}));
    QVERIFY(!QApplication::activeModalWidget());
    // After closing, the dialog is no longer a child of the main window, so it was deleted and not
    // just hidden.
    QVERIFY(!f.mainWindow.findChild<AboutDialog*>());
    QVERIFY(f.mainWindow.isVisible());
}

void OutreachWindowsTest::farewellPicksEveryAppeal()
{
    FarewellFixture f;
    const QStringList& appeals = ReferAFriendWindow::appeals();
    // There are exactly four different appeals. The loop below expects to see them all.
    QCOMPARE(QSet<QString>(appeals.begin(), appeals.end()).size(), 4);
    QSet<QString> seen;
    // Each load draws afresh; 400 draws miss one of four appeals with a chance of
    // about 1e-49.
    for (int i = 0; i < 400; ++i) {
        // Each load draws one appeal, and it must always be one of the listed texts.
        f.window.load();
        const QString shown = controlNamed<QLabel>(f.window, "appealLabel")->text();
        QVERIFY2(appeals.contains(shown), qPrintable(shown));
        seen.insert(shown);
    }
    QCOMPARE(seen.size(), 4);
}

void OutreachWindowsTest::farewellLinks()
{
    FarewellFixture f;
    QCOMPARE(f.window.windowTitle(), "Lexivane v" + kProgramVersion);
    QCOMPARE(controlNamed<ClickableLabel>(f.window, "productFamilyLink")->text(),
             "Click Here To Visit Orvendal Softwares");

    // The product family link opens the page without extension.
    click(controlNamed<ClickableLabel>(f.window, "productFamilyLink"));
    QCOMPARE(f.desktop.openedAddresses, QStringList{kSite + "/orvendalsoftwares"});

    // The check box is a link: each click opens the home page once, and the box
    // never stays ticked.
    click(controlNamed<QCheckBox>(f.window, "visitWebsiteCheckBox"));
    // Unchecked after the first click.
    QVERIFY(!controlNamed<QCheckBox>(f.window, "visitWebsiteCheckBox")->isChecked());
    click(controlNamed<QCheckBox>(f.window, "visitWebsiteCheckBox"));
    QVERIFY(!controlNamed<QCheckBox>(f.window, "visitWebsiteCheckBox")->isChecked());
    QCOMPARE(f.desktop.openedAddresses, (QStringList{kSite + "/orvendalsoftwares", kSite, kSite}));
    QVERIFY(f.desktop.messages.isEmpty());
    // Links never ask the program to end.
    QCOMPARE(f.desktop.endRequests, 0);
}

void OutreachWindowsTest::farewellIsAWindowToAssistiveTechnology()
{
    FarewellFixture f;
    // Assistive technology sees the refer-a-friend window as a window whose name is its title.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&f.window);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), "Lexivane v" + kProgramVersion);
}

void OutreachWindowsTest::placeholders_data()
{
    // before is the text put in the field, focused is the text expected while it has focus, and
    // left is the text after focus moves away. A field's own placeholder, even with spaces around
    // it, clears on focus. Blank text comes back as the placeholder when focus leaves. Another
    // case, another field's placeholder or a line break is kept.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("left");

    QTest::newRow("name untouched") << "senderNameField"
                                    << "Your Name"
                                    << ""
                                    << "Your Name";
    QTest::newRow("e-mail untouched") << "senderEmailField"
                                      << "Your Email Address"
                                      << ""
                                      << "Your Email Address";
    QTest::newRow("friend's name untouched") << "friendNameField"
                                             << "Friend's Name"
                                             << ""
                                             << "Friend's Name";
    QTest::newRow("friend's e-mail untouched") << "friendEmailField"
                                               << "Friend's Email Address"
                                               << ""
                                               << "Friend's Email Address";
    QTest::newRow("message untouched") << "messageField"
                                       << "Your Message"
                                       << ""
                                       << "Your Message";
    QTest::newRow("placeholder with spaces") << "senderNameField"
                                             << "  Your Name "
                                             << ""
                                             << "Your Name";
    QTest::newRow("typed name kept") << "senderNameField"
                                     << "Ann"
                                     << "Ann"
                                     << "Ann";
    QTest::newRow("placeholder in other case kept") << "senderNameField"
                                                    << "your name"
                                                    << "your name"
                                                    << "your name";
    QTest::newRow("another field's placeholder kept") << "friendNameField"
                                                      << "Your Name"
                                                      << "Your Name"
                                                      << "Your Name";
    QTest::newRow("blank name restored") << "senderNameField"
                                         << "   "
                                         << "   "
                                         << "Your Name";
    QTest::newRow("blank message restored") << "messageField"
                                            << "  "
                                            << "  "
                                            << "Your Message";
    QTest::newRow("message of a line break kept") << "messageField"
                                                  << "\n"
                                                  << "\n"
                                                  << "\n";
}

void OutreachWindowsTest::placeholders()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, focused);
    QFETCH(QString, left);

    FarewellFixture f;
    f.window.activateWindow();
    // Focus changes only take effect in the active window. The QTRY checks wait because focus
    // events arrive asynchronously.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.setText(field, before);
    f.field(field)->setFocus();
    QTRY_VERIFY(f.field(field)->hasFocus());
    QCOMPARE(f.text(field), focused);
    // Moving focus to the Exit button triggers the field's focus-out handling.
    controlNamed<QPushButton>(f.window, "exitButton")->setFocus();
    QTRY_VERIFY(!f.field(field)->hasFocus());
    QCOMPARE(f.text(field), left);
}

void OutreachWindowsTest::spaceInEmailFields_data()
{
    // Typing "a b" into an e-mail field drops the space and shows one error message; the other
    // fields take the space silently.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("messages");

    QTest::newRow("e-mail") << "senderEmailField"
                            << "ab" << 1;
    QTest::newRow("friend's e-mail") << "friendEmailField"
                                     << "ab" << 1;
    QTest::newRow("name") << "senderNameField"
                          << "a b" << 0;
    QTest::newRow("friend's name") << "friendNameField"
                                   << "a b" << 0;
    QTest::newRow("message") << "messageField"
                             << "a b" << 0;
}

void OutreachWindowsTest::spaceInEmailFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, messages);

    FarewellFixture f;
    // Cleared first, so the typed keys don't land after a placeholder.
    f.setText(field, "");
    QTest::keyClicks(f.field(field), "a b");
    QCOMPARE(f.text(field), text);
    QCOMPARE(f.desktop.messages.size(), messages);
    for (const RecordingDesktop::Message& m : f.desktop.messages) {
        QCOMPARE(m.text, "Email Address Cannot Contain Space");
        QCOMPARE(m.icon, MessageIcon::Error);
        QCOMPARE(m.buttons, MessageButtons::Ok);
    }
    // Backspace still works in the e-mail fields.
    QTest::keyClick(f.field(field), Qt::Key_Backspace);
    // chopped(1) gives the expected text: "ab" becomes "a", and "a b" becomes "a ".
    QCOMPARE(f.text(field), text.chopped(1));
}

void OutreachWindowsTest::submission_data()
{
    // An empty list leaves every field at its placeholder, for the untouched-form row.
    QTest::addColumn<QStringList>(
        "fields"); // name, e-mail, friend's name, friend's e-mail, message
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("address");

    QTest::newRow("untouched form") << QStringList{} << "Please Enter Proper Email Address"
                                    << "";
    QTest::newRow("both e-mails empty")
        << QStringList{"Ann", "", "Bob", "", "Hi"} << "Please Enter Distinct Email Addresses"
        << "";
    QTest::newRow("name left as placeholder")
        << QStringList{"Your Name", "a@x.org", "Bob", "b@x.org", "Hi"} << "Please Enter Your Name"
        << "";
    // The name is trimmed only in the address; the "&" and the line break are percent-encoded as
    // %26 and %0A.
    QTest::newRow("accepted, two-line message with &")
        << QStringList{" Ann ", "a@x.org", "Bob", "b@x.org", "Hi & bye\nAnn"} << ""
        << kSite + "/ovms-refer-a-friend.php?taf1=Ann&taf2=a%40x.org&taf3=Hi%20%26%20bye%0AAnn"
                   "&taf4=Bob&taf5=b%40x.org&taf6=http%3A%2F%2Fwww.orvendal.example%2Flexivane%2F";
}

void OutreachWindowsTest::submission()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QString, address);

    FarewellFixture f;
    const QStringList names{"senderNameField", "senderEmailField", "friendNameField",
                            "friendEmailField", "messageField"};
    // Only as many fields as the row lists are set, in names order.
    for (qsizetype i = 0; i < fields.size(); ++i)
        f.setText(names[i], fields[i]);
    // Snapshot of the form, to show that sending neither clears nor trims the fields.
    QStringList before;
    for (const QString& name : names)
        before.append(f.text(name));

    // A second press does the same again.
    click(controlNamed<QPushButton>(f.window, "sendReferralButton"));
    // Both presses must give the same outcome, so each expected list holds two entries.
    click(controlNamed<QPushButton>(f.window, "sendReferralButton"));

    if (message.isEmpty()) {
        QVERIFY(f.desktop.messages.isEmpty());
        QCOMPARE(f.desktop.openedAddresses, (QStringList{address, address}));
    } else {
        // Each press shows the same refusal as an error, and nothing is opened.
        QCOMPARE(f.desktop.messageTexts(), (QStringList{message, message}));
        QCOMPARE(f.desktop.messages.first().icon, MessageIcon::Error);
        QVERIFY(f.desktop.openedAddresses.isEmpty());
    }
    QStringList after;
    for (const QString& name : names)
        after.append(f.text(name));
    // The fields read as typed, e.g. " Ann " keeps its spaces, although the address carries the
    // trimmed name.
    QCOMPARE(after, before);
    QVERIFY(f.window.isVisible());
    // Sending a referral, accepted or refused, never ends the program and never closes the window.
    QCOMPARE(f.desktop.endRequests, 0);
}

void OutreachWindowsTest::leavingTheMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("farewellClosedBy");
    // Each row pairs one way of leaving the main window with one way of closing the refer-a-friend
    // window that follows.
    QTest::newRow("Exit menu, then Exit button") << "exitAction"
                                                 << "exitButton";
    QTest::newRow("Exit button, then close box") << "exitButton"
                                                 << "close box";
    QTest::newRow("close box, then Exit button") << "close box"
                                                 << "exitButton";
}

void OutreachWindowsTest::leavingTheMainWindow()
{
    QFETCH(QString, how);
    QFETCH(QString, farewellClosedBy);

    MainWindowFixture f;
    // An MDI child shows that the main window's children go with it. QPointer allows for it being
    // deleted.
    QPointer<QMdiSubWindow> child = f.ui.childArea->addSubWindow(new QWidget);
    // Moved away from the origin, so the centring check below compares real positions.
    f.mainWindow.move(130, 90);
    f.mainWindow.show();
    child->show();
    // The window must be exposed before its platform window can be closed as the title-bar close
    // box would.
    QVERIFY(QTest::qWaitForWindowExposed(&f.mainWindow));

    if (how == "close box")
        f.mainWindow.windowHandle()->close();
    else
        activate(f.mainWindow, how);

    // The main window is gone with its children; the farewell window alone is
    // left, and the program goes on.
    QPointer<ReferAFriendWindow> farewell = f.farewell();
    QVERIFY(farewell);
    // The refer-a-friend window must be the only visible window.
    QCOMPARE(visibleWindows(), QList<QWidget*>{farewell.data()});
    QVERIFY(!f.mainWindow.isVisible());
    // The child has either been deleted or is hidden.
    QVERIFY(!child || child->isHidden());
    // The window stays above other windows and doesn't take focus when shown.
    QVERIFY(farewell->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(farewell->testAttribute(Qt::WA_ShowWithoutActivating));
    // Centred over the main window it replaces.
    const QPoint offCentre = farewell->geometry().center() - f.mainWindow.geometry().center();
    // Centres may differ by one pixel, because an integer centre rounds when the window sizes
    // differ by an odd number.
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QString("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    QVERIFY(ReferAFriendWindow::appeals().contains(
        controlNamed<QLabel>(*farewell, "appealLabel")->text()));
    QCOMPARE(f.desktop.endRequests, 0);
    QVERIFY(f.desktop.messages.isEmpty());
    // Leaving the main window opens nothing, shows nothing and doesn't end the program yet.
    QVERIFY(f.desktop.openedAddresses.isEmpty());

    // A referral in the meantime leaves the window open.
    controlNamed<QLineEdit>(*farewell, "senderNameField")->setText("Ann");
    controlNamed<QLineEdit>(*farewell, "senderEmailField")->setText("a@x.org");
    controlNamed<QLineEdit>(*farewell, "friendNameField")->setText("Bob");
    controlNamed<QLineEdit>(*farewell, "friendEmailField")->setText("b@x.org");
    controlNamed<QPlainTextEdit>(*farewell, "messageField")->setPlainText("Hi");
    click(controlNamed<QPushButton>(*farewell, "sendReferralButton"));
    // A valid referral opens exactly one address.
    QCOMPARE(f.desktop.openedAddresses.size(), 1);
    QVERIFY(farewell->isVisible());
    QCOMPARE(f.desktop.endRequests, 0);

    // Either way of closing must delete the window and end the program exactly once.
    if (farewellClosedBy == "close box")
        farewell->windowHandle()->close();
    else
        click(controlNamed<QPushButton>(*farewell, "exitButton"));
    // The window closes with delete-on-close, so its deletion is flushed before the QPointer is
    // checked.
    flushDeletes();
    QVERIFY(!farewell);
    QVERIFY(visibleWindows().isEmpty());
    QCOMPARE(f.desktop.endRequests, 1);
}

void OutreachWindowsTest::shutDownClosesEveryWindowOnce()
{
    RecordingDesktop desktop;
    AppContext context{.desktop = desktop};
    // A plain widget on the stack: shutdown must hide it but can't delete it.
    QWidget plain;
    plain.show();
    auto* farewell = new ReferAFriendWindow(context);
    // With delete-on-close, closing deletes the window; the QPointer below shows whether that
    // happened.
    farewell->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ReferAFriendWindow> watched = farewell;
    farewell->show();
    // A window that is loaded but hidden (a web-search window put away) goes too.
    auto* hidden = new QWidget;
    // Never shown, yet expected to be deleted: shutdown closes hidden top-levels as well.
    hidden->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> hiddenWatched = hidden;

    // The farewell window's own close handler calls shutDownProgram again while
    // the first call is still closing windows: the program is ended once.
    shutDownProgram(desktop);
    // Runs the deletions queued by the closes, so both QPointers can be checked.
    flushDeletes();
    QVERIFY(!watched);
    QVERIFY(!hiddenWatched);
    QVERIFY(!plain.isVisible());
    QVERIFY(visibleWindows().isEmpty());
    QCOMPARE(desktop.endRequests, 1);
    // The in-progress flag is cleared once shutdown returns.
    QVERIFY(!shutDownInProgress());
}

// Uses the WebEngine test main, since the main window's browsers build web views.
LEXIVANE_WEBENGINE_TEST_MAIN(OutreachWindowsTest)
#include "tst_outreach_windows.moc"
