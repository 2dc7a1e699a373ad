/*
 * Carries out the desktop's services with Qt: message boxes and file dialogs parented to the
 * active window, the system's handler for addresses, the clipboard, a check for whether the
 * network is reachable, and a deferred quit.
 */
#include "QtDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTimer>
#include <QUrl>

namespace lexivane {

namespace {

// Each MessageIcon maps to one Qt icon. A value outside the four falls through to NoIcon.
QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

bool anyInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& ni : interfaces) {
        const auto flags = ni.flags();
        // An interface counts only when it is up, running and not loopback, and has at least one
        // address. The first such interface ends the search.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (!ni.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace

MessageAnswer QtDesktop::showMessage(const QString& text, MessageIcon icon, MessageButtons buttons,
                                     const QString& title)
{
    // The texts join their lines with a lone carriage return, which a Qt label
    // would not break on.
    QString shown = text;
    // A CR LF pair becomes two line breaks, since each character is replaced on its own.
    shown.replace(u'\r', u'\n');
    QMessageBox box(toQt(icon), title.isEmpty() ? kApplicationTitle : title, shown,
                    buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                     : QMessageBox::Ok,
                    QApplication::activeWindow());
    const int answer = box.exec();
    // With Ok alone the answer is always Ok, whatever exec returned, even when the box was closed
    // from its frame. With YesNo, anything but Yes counts as No.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

QString QtDesktop::chooseFileToOpen(const FileDialogRequest& request)
{
    // Filters are joined with ";;", the separator QFileDialog expects between them. An empty
    // string comes back when the user cancels.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.folder,
                                        request.filters.join(u";;"));
}

QString QtDesktop::chooseFileToSave(const FileDialogRequest& request)
{
    QString start = request.folder;
    // The suggested name goes inside the folder when both are given, stands alone when there is no
    // folder, and is ignored when empty.
    if (!request.suggestedName.isEmpty())
        start =
            start.isEmpty() ? request.suggestedName : QDir(start).filePath(request.suggestedName);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start,
                                        request.filters.join(u";;"));
}

void QtDesktop::openInBrowser(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void QtDesktop::copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool QtDesktop::isOnline()
{
    // The platform's reachability is used only when a backend loads, supports reachability and
    // reports a known state. Otherwise, any interface that is up and has an address counts as
    // online.
    if (QNetworkInformation::loadDefaultBackend()) {
        if (auto* info = QNetworkInformation::instance();
            info && info->supports(QNetworkInformation::Feature::Reachability) &&
            info->reachability() != QNetworkInformation::Reachability::Unknown)
            return info->reachability() == QNetworkInformation::Reachability::Online;
    }
    return anyInterfaceUp();
}

void QtDesktop::endProgram()
{
    // Quitting waits for the event loop's next turn, so the caller returns first.
    QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
}

} // namespace lexivane
