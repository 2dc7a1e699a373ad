/*
 * Forwards each desktop call to the recording desktop it holds, so tests still see every request.
 * endProgram records the request and then also makes the application's event loop exit with code
 * 0.
 */
#pragma once

#include "RecordingDesktop.h"

#include <QCoreApplication>
#include <QTimer>

namespace lexivane::testing {

// The recording desktop, except that ending the program really leaves the event
// loop, as the program's own desktop does.
class EndingDesktop final : public Desktop
{
public:
    MessageAnswer showMessage(const QString& text, MessageIcon icon, MessageButtons buttons,
                              const QString& title) override
    {
        return recorded.showMessage(text, icon, buttons, title);
    }
    QString chooseFileToOpen(const FileDialogRequest& request) override
    {
        return recorded.chooseFileToOpen(request);
    }
    QString chooseFileToSave(const FileDialogRequest& request) override
    {
        return recorded.chooseFileToSave(request);
    }
    void openInBrowser(const QString& address) override { recorded.openInBrowser(address); }
    void copyToClipboard(const QString& text) override { recorded.copyToClipboard(text); }
    bool isOnline() override { return recorded.isOnline(); }
    void endProgram() override
    {
        recorded.endProgram();
        // Posted with a zero-delay timer, so the exit takes effect once control is back in the
        // event loop rather than inside endProgram's caller.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    QDate today() override { return recorded.today(); }

    // Public, so a test reads the recorded calls here just as it would on a bare recording
    // desktop.
    RecordingDesktop recorded;
};

} // namespace lexivane::testing
