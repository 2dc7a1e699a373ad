/*
 * Checks the outreach rules that need no window: the address each WebPage maps to under default
 * WebEndpoints, which refusal a typed referral gets and in what order the checks run, the
 * percent-encoded referral address, and when the update reminder asks. initTestCase must run
 * first: it points user-scope INI settings at a temporary folder. Each reminder row uses its own
 * application name, so stored dates don't carry from one row to the next. A RecordingDesktop is
 * given the answer the reminder receives, and it records the messages shown and the addresses
 * opened.
 */
#include "core/outreach/Referral.h"
#include "core/outreach/UpdateReminder.h"
#include "core/outreach/WebLinks.h"
#include "core/platform/Settings.h"
#include "support/RecordingDesktop.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace lexivane;
using namespace lexivane::testing;

// Registering WebPage and MessageAnswer as metatypes lets QTest::addColumn and QFETCH carry them
// in data tables. Without the registration those columns don't compile.
Q_DECLARE_METATYPE(lexivane::WebPage)
Q_DECLARE_METATYPE(lexivane::MessageAnswer)

namespace {

// Shared by the page-address rows and by the reminder rows where a Yes answer opens the download
// page.
const QString kDownload = "http://www.orvendal.example/lexivane/download-lexivane.html";

// Takes the values in form order (name, e-mail, friend's name, friend's e-mail, message), but the
// brace list puts the message third, matching the taf1..taf5 order that the address tests expect.
// Swapping the two orders would silently mix fields.
ReferralValues referral(const QString& name, const QString& email, const QString& friendName,
                        const QString& friendEmail, const QString& message)
{
    return {name, email, message, friendName, friendEmail};
}

} // namespace

class OutreachRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pageAddresses_data();
    void pageAddresses();
    void referralChecks_data();
    void referralChecks();
    void referralAddressCarriesEveryValue_data();
    void referralAddressCarriesEveryValue();
    void reminder_data();
    void reminder();
    void reminderDateSurvivesTheStoreInEveryLocale_data();
    void reminderDateSurvivesTheStoreInEveryLocale();

private:
    // Lives as long as the test object, so the settings folder stays valid for every test
    // function.
    QTemporaryDir configFolder_;
};

void OutreachRulesTest::initTestCase()
{
    QVERIFY(configFolder_.isValid());
    // Any settings stored in INI format at user scope now land in the temporary folder, never in
    // the user's real configuration.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder_.path());
}

// The rows pin exact spelling: home has no trailing slash, the product page has one, the product
// family page has no extension, and the donation and branding pages sit on a second host.
void OutreachRulesTest::pageAddresses_data()
{
    QTest::addColumn<WebPage>("page");
    QTest::addColumn<QString>("address");
    QTest::newRow("home: bare host") << WebPage::Home << "http://www.orvendal.example";
    QTest::newRow("product: trailing slash")
        << WebPage::Product << "http://www.orvendal.example/lexivane/";
    QTest::newRow("online help") << WebPage::OnlineHelp
                                 << "http://www.orvendal.example/lexivane/lexivane-help.html";
    QTest::newRow("download") << WebPage::Download << kDownload;
    QTest::newRow("product family: no extension")
        << WebPage::ProductFamily << "http://www.orvendal.example/orvendalsoftwares";
    QTest::newRow("donation") << WebPage::Donation << "http://help.orvendal.example/donate.html";
    QTest::newRow("co-branding") << WebPage::CoBranding
                                 << "http://help.orvendal.example/co-brand.html";
    QTest::newRow("fully branded")
        << WebPage::FullyBranded << "http://help.orvendal.example/fully-branded.html";
}

void OutreachRulesTest::pageAddresses()
{
    QFETCH(WebPage, page);
    QFETCH(QString, address);
    QCOMPARE(webPageAddress(WebEndpoints{}, page), address);
}

// The rows also pin the order of the checks. Both e-mails empty gives the distinct-address
// refusal, so that check comes before the format check. A bad e-mail wins over an empty name, and
// an empty name wins over an empty message. An empty refusal column means the referral is
// accepted.
void OutreachRulesTest::referralChecks_data()
{
    QTest::addColumn<ReferralValues>("typed");
    QTest::addColumn<QString>("refusal");

    // Empty, matching value_or(QString()) when referralRefusal returns no refusal.
    const QString ok;
    QTest::newRow("both e-mails empty: not distinct")
        << referral("Ann", "", "Bob", "", "Hi") << "Please Enter Distinct Email Addresses";
    QTest::newRow("same e-mail twice") << referral("Ann", "a@x.org", "Bob", "a@x.org", "Hi")
                                       << "Please Enter Distinct Email Addresses";
    QTest::newRow("same e-mail once spaced")
        << referral("Ann", "  a@x.org ", "Bob", "a@x.org", "Hi")
        << "Please Enter Distinct Email Addresses";
    QTest::newRow("e-mails differ only in case")
        << referral("Ann", "a@x.org", "Bob", "A@x.org", "Hi") << ok;
    QTest::newRow("untouched form")
        << referral(kSenderNamePlaceholder, kSenderEmailPlaceholder, kFriendNamePlaceholder,
                    kFriendEmailPlaceholder, kMessagePlaceholder)
        << "Please Enter Proper Email Address";
    QTest::newRow("sender e-mail without @") << referral("Ann", "a.x.org", "Bob", "b@x.org", "Hi")
                                             << "Please Enter Proper Email Address";
    QTest::newRow("friend e-mail with @ but no dot")
        << referral("Ann", "a@x.org", "Bob", "b@xorg", "Hi") << "Please Enter Proper Email Address";
    // A dot anywhere, even before the @, satisfies the format check, as "a.b@x" passes.
    QTest::newRow("only dot before the @") << referral("Ann", "a.b@x", "Bob", "c.d@y", "Hi") << ok;
    QTest::newRow("name left as placeholder")
        << referral(kSenderNamePlaceholder, "a@x.org", "Bob", "b@x.org", "Hi")
        << "Please Enter Your Name";
    QTest::newRow("name of three spaces")
        << referral("   ", "a@x.org", "Bob", "b@x.org", "Hi") << "Please Enter Your Name";
    // After trimming, "  Your Name " equals the placeholder and is refused. A different case (next
    // row) is accepted as a real name.
    QTest::newRow("placeholder with spaces around")
        << referral("  Your Name ", "a@x.org", "Bob", "b@x.org", "Hi") << "Please Enter Your Name";
    QTest::newRow("placeholder in other case is a name")
        << referral("your name", "a@x.org", "Bob", "b@x.org", "Hi") << ok;
    QTest::newRow("message left as placeholder")
        << referral("Ann", "a@x.org", "Bob", "b@x.org", kMessagePlaceholder)
        << "Please Enter Your Message";
    QTest::newRow("message empty")
        << referral("Ann", "a@x.org", "Bob", "b@x.org", "") << "Please Enter Your Message";
    QTest::newRow("friend name left as placeholder")
        << referral("Ann", "a@x.org", kFriendNamePlaceholder, "b@x.org", "Hi")
        << "Please Enter Your Friend's Name";
    QTest::newRow("name checked before message")
        << referral("", "a@x.org", "", "b@x.org", "") << "Please Enter Your Name";
    QTest::newRow("e-mails checked before names")
        << referral("", "a@x.org", "", "b@xorg", "") << "Please Enter Proper Email Address";
    // The trim keeps line breaks, so "\n\n" is not empty and no refusal follows.
    QTest::newRow("message of line breaks only is a message")
        << referral("Ann", "a@x.org", "Bob", "b@x.org", "\n\n") << ok;
}

void OutreachRulesTest::referralChecks()
{
    QFETCH(ReferralValues, typed);
    QFETCH(QString, refusal);
    // Trims first, as a submission does, then maps "no refusal" to an empty string so it can be
    // compared with the row.
    QCOMPARE(referralRefusal(trimmedReferral(typed)).value_or(QString()), refusal);
}

void OutreachRulesTest::referralAddressCarriesEveryValue_data()
{
    QTest::addColumn<ReferralValues>("typed");
    QTest::addColumn<QString>("address");

    const QString site = "http://www.orvendal.example/ovms-refer-a-friend.php?";
    // taf6 always carries the product page. Its ':' and '/' are percent-encoded too.
    const QString product = "&taf6=http%3A%2F%2Fwww.orvendal.example%2Flexivane%2F";
    QTest::newRow("plain values") << referral("Ann", "a@x.org", "Bob", "b@x.org", "Hi")
                                  << site +
                                         "taf1=Ann&taf2=a%40x.org&taf3=Hi&taf4=Bob&taf5=b%40x.org" +
                                         product;
    // '&', '=', '#' and space become %26, %3D, %23 and %20 (not '+'), so no value can split or end
    // the query.
    QTest::newRow("separators inside values")
        << referral("Ann & Co", "a@x.org", "B=ob", "b@x.org", "#1 read&share")
        << site +
               "taf1=Ann%20%26%20Co&taf2=a%40x.org&taf3=%231%20read%26share&taf4=B%3Dob"
               "&taf5=b%40x.org" +
               product;
    // Outer spaces are trimmed ("  Ann " becomes Ann, the message loses its trailing space), and
    // the inner line break is sent as %0A.
    QTest::newRow("two-line message, trimmed name")
        << referral("  Ann ", "a@x.org", "Bob", "b@x.org", "line one\nline two ")
        << site +
               "taf1=Ann&taf2=a%40x.org&taf3=line%20one%0Aline%20two&taf4=Bob"
               "&taf5=b%40x.org" +
               product;
    // Non-ASCII text is percent-encoded from UTF-8 bytes, e.g. U+00EB becomes %C3%AB.
    QTest::newRow("non-ASCII as UTF-8")
        << referral("Zo\u00eb", "a@x.org", "Bob", "b@x.org", "\u2605")
        << site + "taf1=Zo%C3%AB&taf2=a%40x.org&taf3=%E2%98%85&taf4=Bob&taf5=b%40x.org" + product;
}

void OutreachRulesTest::referralAddressCarriesEveryValue()
{
    QFETCH(ReferralValues, typed);
    QFETCH(QString, address);
    // The address carries trimmed values, so the expected parameters below are built from the
    // trimmed copy.
    const ReferralValues values = trimmedReferral(typed);
    const QString built = referralAddress(WebEndpoints{}, values);
    QCOMPARE(built, address);

    // Whatever the values hold, the site reads back exactly six parameters.
    const QUrlQuery query(QUrl(built).query(QUrl::FullyEncoded));
    // Decoding each item fully and comparing it against the trimmed fields proves a round trip:
    // exactly six parameters, in taf1..taf6 order.
    const QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    const QList<std::pair<QString, QString>> expected{
        {"taf1", values.senderName},  {"taf2", values.senderEmail},
        {"taf3", values.message},     {"taf4", values.friendName},
        {"taf5", values.friendEmail}, {"taf6", "http://www.orvendal.example/lexivane/"}};
    QCOMPARE(items, expected);
}

// The rows fix the rule. The reminder asks only when the stored text reads as a date in the row's
// locale and lies 15 or more days away in either direction. After asking, today is stored whatever
// the answer, and only Yes opens the download page. Fourteen days, unreadable text or another
// format leave the stored text as it was. No stored value (first start) stores today without
// asking.
void OutreachRulesTest::reminder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QStringList>("opened");

    // Today is 12 December 2026 throughout.
    const QString today = "12/12/26";
    // An empty list is the expected opened addresses when nothing is opened.
    const QStringList none;
    QTest::newRow("first start") << "en_US"
                                 << "" << MessageAnswer::No << false << today << none;
    QTest::newRow("20 days ago, Yes")
        << "en_US"
        << "11/22/26" << MessageAnswer::Yes << true << today << QStringList{kDownload};
    QTest::newRow("15 days ago, No") << "en_US"
                                     << "11/27/26" << MessageAnswer::No << true << today << none;
    QTest::newRow("14 days ago") << "en_US"
                                 << "11/28/26" << MessageAnswer::Yes << false << "11/28/26" << none;
    QTest::newRow("today") << "en_US" << today << MessageAnswer::Yes << false << today << none;
    QTest::newRow("14 days ahead")
        << "en_US"
        << "12/26/26" << MessageAnswer::Yes << false << "12/26/26" << none;
    QTest::newRow("15 days ahead, Yes")
        << "en_US"
        << "12/27/26" << MessageAnswer::Yes << true << today << QStringList{kDownload};
    QTest::newRow("20 days ahead, No") << "en_US"
                                       << "1/1/27" << MessageAnswer::No << true << today << none;
    QTest::newRow("not a date") << "en_US"
                                << "soon" << MessageAnswer::Yes << false << "soon" << none;
    QTest::newRow("another date format")
        << "en_US"
        << "2026-11-01" << MessageAnswer::Yes << false << "2026-11-01" << none;
    QTest::newRow("a year ago, other century digits")
        << "en_US"
        << "12/1/25" << MessageAnswer::No << true << today << none;
    QTest::newRow("day first, two digits")
        << "de_DE"
        << "28.11.26" << MessageAnswer::Yes << false << "28.11.26" << none;
    // The date written back follows the locale's own short format, here with a four-digit year,
    // unlike the en_US rows.
    QTest::newRow("day first, four digits, 15 days")
        << "en_GB"
        << "27/11/2026" << MessageAnswer::No << true << "12/12/2026" << none;
}

void OutreachRulesTest::reminder()
{
    QFETCH(QString, locale);
    QFETCH(QString, stored);
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(QString, storedAfter);
    QFETCH(QStringList, opened);

    // The data tag makes the application name unique per row, so each row starts from empty
    // settings.
    const QString application = QString("reminder-%1").arg(QTest::currentDataTag());
    Settings settings(application);
    // An empty stored column models first start: nothing is written before the reminder runs.
    if (!stored.isEmpty())
        settings.setShiftedValue("Duration", stored);

    RecordingDesktop desktop;
    // The answer is queued even for rows that expect no question; it then goes unused.
    desktop.answers.enqueue(answer);
    showUpdateReminder(desktop, settings, WebEndpoints{}, QLocale(locale));

    QCOMPARE(desktop.messages.size(), asked ? 1 : 0);
    if (asked) {
        const RecordingDesktop::Message& m = desktop.messages.first();
        QCOMPARE(m.text, "There maybe an update to this software available\r"
                         "Do you want to check for an update?");
        QCOMPARE(m.icon, MessageIcon::Information);
        QCOMPARE(m.buttons, MessageButtons::YesNo);
        QVERIFY(m.title.isEmpty());
    }
    // A fresh Settings object reads the value back, so the check covers what reached the store,
    // not one object's copy.
    QCOMPARE(Settings(application).shiftedValue("Duration"), storedAfter);
    QCOMPARE(desktop.openedAddresses, opened);
}

void OutreachRulesTest::reminderDateSurvivesTheStoreInEveryLocale_data()
{
    // The locales cover non-Latin digits, right-to-left marks and day-first and month-first
    // orders.
    QTest::addColumn<QString>("locale");
    // Arabic and Persian write their own digits, Arabic marks its dates right to left.
    for (const char* name : {"ar_EG", "fa_IR", "hi_IN", "de_DE", "en_US", "ja_JP"})
        QTest::newRow(name) << name;
}

void OutreachRulesTest::reminderDateSurvivesTheStoreInEveryLocale()
{
    QFETCH(QString, locale);
    const QLocale here(locale);
    const QDate written(2026, 3, 5);
    const QString application = QString("reminder-locale-%1").arg(locale);
    // Writes through one Settings object and reads through another, so the text makes a round trip
    // through the INI store.
    Settings(application).setShiftedValue("Duration", reminderDateText(written, here));

    const QString stored = Settings(application).shiftedValue("Duration");
    // What comes back is the text that was written, unchanged.
    QCOMPARE(stored, reminderDateText(written, here));
    // Since stored equals reminderDateText's output, this requires that output to hold ASCII '5'
    // and '3' even in locales with their own digits.
    QVERIFY2(stored.contains(u'5') && stored.contains(u'3'), qPrintable(stored));
    // Read against a "today" of 12 December 2026, the stored text must give back exactly 5 March
    // 2026.
    QCOMPARE(readReminderDate(stored, QDate(2026, 12, 12), here), std::optional(written));
    // Fifteen days on, the reminder asks again.
    QCOMPARE(reminderStep(stored, written.addDays(15), here), ReminderStep::Ask);
}

// Builds a main without a GUI application, since no widget is created here.
QTEST_GUILESS_MAIN(OutreachRulesTest)
#include "tst_outreach_rules.moc"
