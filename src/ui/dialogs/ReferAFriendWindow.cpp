/*
 * Builds and runs the refer-a-friend window, which holds an appeal, a group linking to the
 * product-family page, a check box that opens the home page, a referral form and an Exit button.
 * Each form field starts with its placeholder as real text and also keeps a copy of it in a
 * dynamic property. The window filters the fields' events to clear that placeholder on entry,
 * restore it when a field is left blank, and refuse spaces in the two email fields. Sending trims
 * the typed values, checks them with referralRefusal, and either shows the refusal or opens the
 * referral address built from the endpoints. load() swaps in a random appeal, and both Exit and
 * closing the window call shutDownProgram.
 */
#include "ReferAFriendWindow.h"

#include "core/outreach/OpenWebPage.h"
#include "core/platform/BlankText.h"
#include "core/platform/ProgramVersion.h"
#include "ui/widgets/ClickableLabel.h"
#include "ui/widgets/ShutDownProgram.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

namespace lexivane {

namespace {

// Shown when a space is typed into either email field. The key itself is dropped.
const QString kNoSpaceInEmail = QStringLiteral("Email Address Cannot Contain Space");
const QString kOtherPrograms = QStringLiteral(
    "Have you tried our other programs? Orvendal Softwares makes free programs on astrology, "
    "psychic reading, tarot, numerology and the occult. Try them, and share them with your "
    "friends and family.");

// The appeal shown before the window loads.
constexpr int kFirstAppeal = 1;

// Reads a form field's text for either of the two kinds of field. Any widget that is not a
// QLineEdit is cast to QPlainTextEdit, so callers pass only the form's fields.
QString fieldText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

// Writes a field's text, using the same two-kind split as fieldText.
void setFieldText(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

// Each field of the form keeps its placeholder in this property.
constexpr char kPlaceholderProperty[] = "lexivanePlaceholder";

// Empty for any object that never got the property. eventFilter uses this to tell the form's
// fields from any other watched object.
QString placeholderOf(QObject* field)
{
    return field->property(kPlaceholderProperty).toString();
}

// A top-level plain widget reaches assistive technology as a "filler"; this window
// stands alone after the main window has gone, so it presents itself as a window
// with its caption, where a screen reader looks for one.
QAccessibleInterface* accessibleReferAFriendWindow(const QString& className, QObject* object)
{
    // Matching on the meta-object's class name gives the window role to this class alone. For
    // every other class the factory returns null, and Qt goes on to its other factories.
    if (className == QLatin1StringView(ReferAFriendWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

// One list is built on first use and kept for the rest of the run. The constructor shows entry
// kFirstAppeal (the second), and load() picks any index at random.
const QStringList& ReferAFriendWindow::appeals()
{
    static const QStringList texts{
        QStringLiteral("Programs like this one can only be written and kept alive with your "
                       "support. The best support you can give is to visit the Orvendal forum "
                       "regularly and take part in the discussions and the other activities on "
                       "the board."),
        QStringLiteral("Please visit the Orvendal forum regularly and support it by joining in "
                       "its discussions and activities. Without your regular visits we cannot "
                       "support and maintain programs like this one."),
        QStringLiteral("The Orvendal forum is a free online discussion board on esoteric "
                       "subjects. To help us develop and maintain this program, please visit it "
                       "regularly."),
        QStringLiteral("The Orvendal forum needs your help: visit it regularly and take part in "
                       "its discussions and activities, so that we can maintain this program and "
                       "develop more like it."),
    };
    return texts;
}

ReferAFriendWindow::ReferAFriendWindow(const AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    // A static's initializer runs once per program, so only the first window built installs the
    // factory. The comma expression exists only to give the static a value.
    static const bool accessibleAsWindow =
        (QAccessible::installFactory(accessibleReferAFriendWindow), true);
    Q_UNUSED(accessibleAsWindow);
    setObjectName(QStringLiteral("ReferAFriendWindow"));
    setWindowTitle(kWindowCaption);
    // It stays above the other windows without taking the keyboard from them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Until load() is called, the appeal shown is the fixed kFirstAppeal.
    buildControls();
}

void ReferAFriendWindow::buildControls()
{
    titleLabel_ = new QLabel(kWindowCaption, this);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    QFont title = titleLabel_->font();
    title.setBold(true);
    // The title is 1.4 times the label's default size, e.g. 9 pt becomes 12.6 pt.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    titleLabel_->setFont(title);
    appealLabel_ = new QLabel(appeals()[kFirstAppeal], this);
    appealLabel_->setObjectName(QStringLiteral("appealLabel"));
    appealLabel_->setWordWrap(true);

    otherProgramsBox_ = new QGroupBox(QStringLiteral("Download Orvendal Softwares"), this);
    otherProgramsBox_->setObjectName(QStringLiteral("otherProgramsBox"));
    otherProgramsText_ = new QLabel(kOtherPrograms, otherProgramsBox_);
    otherProgramsText_->setObjectName(QStringLiteral("otherProgramsText"));
    otherProgramsText_->setWordWrap(true);
    productFamilyLink_ = new ClickableLabel(
        QStringLiteral("Click Here To Visit Orvendal Softwares"), otherProgramsBox_);
    productFamilyLink_->setObjectName(QStringLiteral("productFamilyLink"));
    productFamilyLink_->setCursor(Qt::PointingHandCursor);
    QFont link = productFamilyLink_->font();
    link.setUnderline(true);
    productFamilyLink_->setFont(link);
    auto* otherProgramsLayout = new QVBoxLayout(otherProgramsBox_);
    otherProgramsLayout->addWidget(otherProgramsText_);
    otherProgramsLayout->addWidget(productFamilyLink_);

    // Only the host part of the maker-site endpoint appears in the check box caption. A URL with
    // no host leaves that part of the caption empty.
    const QString host = QUrl(context_.endpoints.makerSite).host();
    visitWebsiteCheckBox_ =
        new QCheckBox(QStringLiteral("Visit the Orvendal forum at %1 now").arg(host), this);
    visitWebsiteCheckBox_->setObjectName(QStringLiteral("visitWebsiteCheckBox"));

    referralBox_ = new QGroupBox(QStringLiteral("Refer A Friend"), this);
    referralBox_->setObjectName(QStringLiteral("referralBox"));
    // Each one-line field holds its placeholder as text and copies it into the property, so
    // eventFilter can recognise it and put it back. The field's events then pass through this
    // window's eventFilter.
    const auto line = [this](const char* name, const QString& placeholder) {
        auto* field = new QLineEdit(placeholder, referralBox_);
        field->setObjectName(QString::fromLatin1(name));
        field->setProperty(kPlaceholderProperty, placeholder);
        field->installEventFilter(this);
        return field;
    };
    senderNameField_ = line("senderNameField", kSenderNamePlaceholder);
    senderEmailField_ = line("senderEmailField", kSenderEmailPlaceholder);
    friendNameField_ = line("friendNameField", kFriendNamePlaceholder);
    friendEmailField_ = line("friendEmailField", kFriendEmailPlaceholder);
    // The message box is a QPlainTextEdit, so it is built by hand. It gets the same placeholder
    // property and event filter as the one-line fields.
    messageField_ = new QPlainTextEdit(kMessagePlaceholder, referralBox_);
    messageField_->setObjectName(QStringLiteral("messageField"));
    messageField_->setProperty(kPlaceholderProperty, kMessagePlaceholder);
    // Tab moves focus on instead of inserting a tab character, so the tab order below can leave
    // the box for the send button.
    messageField_->setTabChangesFocus(true);
    // The box is four lines of text tall plus 12 pixels. With a line spacing of 15, that comes to
    // 72 pixels.
    messageField_->setFixedHeight(messageField_->fontMetrics().lineSpacing() * 4 + 12);
    messageField_->installEventFilter(this);
    sendReferralButton_ = new QPushButton(QStringLiteral("Refer A Friend &Now"), referralBox_);
    sendReferralButton_->setObjectName(QStringLiteral("sendReferralButton"));
    auto* referralLayout = new QVBoxLayout(referralBox_);
    auto* names = new QHBoxLayout;
    names->addWidget(senderNameField_);
    names->addWidget(senderEmailField_);
    auto* friends = new QHBoxLayout;
    friends->addWidget(friendNameField_);
    friends->addWidget(friendEmailField_);
    referralLayout->addLayout(names);
    referralLayout->addLayout(friends);
    referralLayout->addWidget(messageField_);
    referralLayout->addWidget(sendReferralButton_, 0, Qt::AlignRight);

    exitButton_ = new QPushButton(QStringLiteral("E&xit"), this);
    exitButton_->setObjectName(QStringLiteral("exitButton"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(titleLabel_);
    column->addWidget(appealLabel_);
    column->addWidget(otherProgramsBox_);
    column->addWidget(visitWebsiteCheckBox_);
    column->addWidget(referralBox_);
    column->addWidget(exitButton_, 0, Qt::AlignRight);
    // Only the width is fixed; the height follows the layout.
    setFixedWidth(480);

    // Tab order runs through the four fields row by row, then the message, then Send, then Exit.
    setTabOrder(senderNameField_, senderEmailField_);
    setTabOrder(senderEmailField_, friendNameField_);
    setTabOrder(friendNameField_, friendEmailField_);
    setTabOrder(friendEmailField_, messageField_);
    setTabOrder(messageField_, sendReferralButton_);
    setTabOrder(sendReferralButton_, exitButton_);

    // The link opens the product-family page. Exit ends the program the same way closing the
    // window does.
    connect(productFamilyLink_, &ClickableLabel::clicked, this,
            [this] { openWebPage(context_.desktop, context_.endpoints, WebPage::ProductFamily); });
    connect(visitWebsiteCheckBox_, &QCheckBox::clicked, this,
            &ReferAFriendWindow::onVisitWebsiteClicked);
    connect(sendReferralButton_, &QPushButton::clicked, this, &ReferAFriendWindow::onSubmit);
    connect(exitButton_, &QPushButton::clicked, this,
            [this] { shutDownProgram(context_.desktop); });
}

void ReferAFriendWindow::load()
{
    // bounded(n) returns a value from 0 to n-1, so any of the four appeals can come up, including
    // the one shown at construction.
    const auto pick = QRandomGenerator::global()->bounded(qsizetype(appeals().size()));
    appealLabel_->setText(appeals()[pick]);
}

void ReferAFriendWindow::onVisitWebsiteClicked()
{
    // The box is a link: it opens the site and never stays ticked.
    if (!visitWebsiteCheckBox_->isChecked())
        return;
    // Clearing the tick before opening the page leaves the box clear whether or not the page
    // opens.
    visitWebsiteCheckBox_->setChecked(false);
    openWebPage(context_.desktop, context_.endpoints, WebPage::Home);
}

// Returns the fields' raw text, which includes any placeholder still standing. The order is the
// one ReferralValues takes: sender name, sender email, message, friend name, friend email.
ReferralValues ReferAFriendWindow::typedValues() const
{
    return {senderNameField_->text(), senderEmailField_->text(), messageField_->toPlainText(),
            friendNameField_->text(), friendEmailField_->text()};
}

void ReferAFriendWindow::onSubmit()
{
    // referral_ is stored before the check, so referral() reports the last attempt's trimmed
    // values even when that attempt was refused.
    referral_ = trimmedReferral(typedValues());
    // A refusal text means nothing is sent and the form is left as it was.
    if (const std::optional<QString> refusal = referralRefusal(referral_)) {
        context_.desktop.showMessage(*refusal, MessageIcon::Error);
        return;
    }
    // The form keeps its contents and the window stays open: another press sends
    // the same referral again.
    openWebPage(context_.desktop, referralAddress(context_.endpoints, referral_));
}

// Only objects with a non-empty placeholder property get the placeholder and space handling. Every
// other event goes straight to the base filter.
bool ReferAFriendWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || placeholderOf(field).isEmpty())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The comparison is trimmed, so a field holding its placeholder with spaces around it
        // still counts as untouched and is cleared on entry.
        if (trimSpaces(fieldText(field)) == placeholderOf(field))
            setFieldText(field, QString());
        break;
    case QEvent::FocusOut:
        // A field left empty or blank gets its placeholder back when focus leaves it.
        if (isBlank(fieldText(field)))
            setFieldText(field, placeholderOf(field));
        break;
    case QEvent::KeyPress:
        // Only a key whose text is a single space triggers this. Returning true keeps the key from
        // the field, and focus is put back on it after the message.
        if ((field == senderEmailField_ || field == friendEmailField_) &&
            static_cast<QKeyEvent*>(event)->text() == u" ") {
            context_.desktop.showMessage(kNoSpaceInEmail, MessageIcon::Error);
            field->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ReferAFriendWindow::closeEvent(QCloseEvent* event)
{
    // The base handler runs first, and then the program shuts down, so closing this window in any
    // way ends the program.
    QWidget::closeEvent(event);
    shutDownProgram(context_.desktop);
}

} // namespace lexivane
