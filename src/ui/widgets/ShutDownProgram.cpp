#include "ShutDownProgram.h"

#include "core/platform/Desktop.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace lexivane {

namespace {

bool closing = false;

bool isProgramWindow(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

bool shutDownInProgress()
{
    return closing;
}

void shutDownProgram(Desktop& desktop)
{
    if (closing)
        return;
    closing = true;
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isProgramWindow(widget))
            windows.append(widget);
    // A window closed by another's handler on the way is simply skipped.
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->close();
    closing = false;
    desktop.endProgram();
}

} // namespace lexivane
