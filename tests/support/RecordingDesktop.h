#pragma once

#include "core/platform/Desktop.h"

#include <QList>
#include <QQueue>

namespace lexivane::testing {

// A desktop that shows nothing: it keeps every message and address the program
// hands it and answers from a script, so tests never block on a modal dialog.
class RecordingDesktop final : public Desktop
{
public:
    struct Message
    {
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
        QString title;
    };

    MessageAnswer showMessage(const QString& text, MessageIcon icon, MessageButtons buttons,
                              const QString& title) override
    {
        messages.append({text, icon, buttons, title});
        if (onMessage)
            onMessage(messages.last());
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        return answers.isEmpty() ? MessageAnswer::No : answers.dequeue();
    }
    QString chooseFileToOpen(const FileDialogRequest& request) override
    {
        ++fileDialogs;
        openDialogs.append(request);
        return filesToChoose.isEmpty() ? QString() : filesToChoose.dequeue();
    }
    QString chooseFileToSave(const FileDialogRequest& request) override
    {
        saveDialogs.append(request);
        return filesToSave.isEmpty() ? QString() : filesToSave.dequeue();
    }
    void openInBrowser(const QString& address) override { openedAddresses.append(address); }
    void copyToClipboard(const QString& text) override { copiedTexts.append(text); }
    bool isOnline() override
    {
        ++onlineChecks;
        return online;
    }
    void endProgram() override { ++endRequests; }
    QDate today() override { return todayDate; }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message& m : messages)
            texts.append(m.text);
        return texts;
    }

    QList<Message> messages;
    QQueue<MessageAnswer> answers;
    // The Open dialogs shown, and the files they answer.
    QList<FileDialogRequest> openDialogs;
    QQueue<QString> filesToChoose;
    // The Save dialogs shown, and the files they answer.
    QList<FileDialogRequest> saveDialogs;
    QQueue<QString> filesToSave;
    QStringList openedAddresses;
    QStringList copiedTexts;
    std::function<void(const Message&)> onMessage;
    bool online = false;
    int fileDialogs = 0;
    int endRequests = 0;
    int onlineChecks = 0;
    QDate todayDate = QDate(2026, 12, 12);
};

} // namespace lexivane::testing
