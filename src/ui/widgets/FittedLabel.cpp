#include "FittedLabel.h"

#include <QTextLayout>

namespace lexivane {

QString fitWrappedText(const QString& text, const QFontMetrics& metrics, QSize box)
{
    const int lineHeight = qMax(1, metrics.lineSpacing());
    const int maxLines = qMax(1, box.height() / lineHeight);

    QTextLayout layout(text);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        lines.append(line);
    }
    layout.endLayout();
    if (lines.size() <= maxLines)
        return text;

    // Whole lines up to the last one shown, which takes the rest of the text elided.
    const QTextLine last = lines[maxLines - 1];
    QString fitted;
    for (int i = 0; i < maxLines - 1; ++i)
        fitted += text.mid(lines[i].textStart(), lines[i].textLength()).trimmed() + u'\n';
    fitted += metrics.elidedText(text.mid(last.textStart()).trimmed(), Qt::ElideRight, box.width());
    return fitted;
}

FittedLabel::FittedLabel(const QString& text, QWidget* parent)
    : ClickableLabel(text, parent), fullText_(text)
{
    setWordWrap(true);
    setToolTip(text);
    setAccessibleName(text);
}

void FittedLabel::fit()
{
    setText(fitWrappedText(fullText_, fontMetrics(), contentsRect().size()));
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    ClickableLabel::resizeEvent(event);
    fit();
}

void FittedLabel::changeEvent(QEvent* event)
{
    ClickableLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

} // namespace lexivane
