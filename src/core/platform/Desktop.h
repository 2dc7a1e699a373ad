#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace lexivane {

inline const QString kApplicationTitle = QStringLiteral("Lexivane");

enum class MessageIcon
{
    Information,
    Error,
    Question,
    Warning
};
enum class MessageButtons
{
    Ok,
    YesNo
};
enum class MessageAnswer
{
    Ok,
    Yes,
    No
};

// What a file dialog shows; what is left empty is the dialog's own default.
struct FileDialogRequest
{
    QString title;
    // "Name (*.a *.b)", the first chosen at the start.
    QStringList filters;
    // The folder it opens in.
    QString folder;
    // The file name proposed (Save only).
    QString suggestedName;

    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// Everything the program asks of the desktop around it. The program talks to the
// real one; tests hand in a recording stand-in that answers from a script.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // A modal message box. Lines are joined by a single carriage return; an empty
    // title means the application's title.
    virtual MessageAnswer showMessage(const QString& text,
                                      MessageIcon icon = MessageIcon::Information,
                                      MessageButtons buttons = MessageButtons::Ok,
                                      const QString& title = {}) = 0;
    // The Open dialog; an empty text when the user cancels.
    virtual QString chooseFileToOpen(const FileDialogRequest& request = {}) = 0;
    // The Save dialog; an empty text when the user cancels. The dialog asks before
    // a file is replaced.
    virtual QString chooseFileToSave(const FileDialogRequest& request) = 0;
    // Hands an address to the user's default browser.
    virtual void openInBrowser(const QString& address) = 0;
    // Puts a text on the clipboard.
    virtual void copyToClipboard(const QString& text) = 0;
    // Whether the machine has a connection to the internet now.
    virtual bool isOnline() = 0;
    // Ends the program once control returns to the event loop.
    virtual void endProgram() = 0;
    virtual QDate today() = 0;
};

} // namespace lexivane
