#pragma once

#include "core/platform/Desktop.h"

namespace lexivane {

// The real desktop: Qt message boxes and file dialog, the default browser, the
// network's reachability and the application's event loop.
class QtDesktop final : public Desktop
{
public:
    MessageAnswer showMessage(const QString& text, MessageIcon icon, MessageButtons buttons,
                              const QString& title) override;
    QString chooseFileToOpen(const FileDialogRequest& request) override;
    QString chooseFileToSave(const FileDialogRequest& request) override;
    void openInBrowser(const QString& address) override;
    void copyToClipboard(const QString& text) override;
    bool isOnline() override;
    void endProgram() override;
    QDate today() override { return QDate::currentDate(); }
};

} // namespace lexivane
