#pragma once

#include "ClickableLabel.h"

namespace lexivane {

// A clickable, word-wrapped label whose text always fits its box: the lines that
// do not fit are left out and the last line shown ends in an ellipsis. The whole
// text stays the label's tooltip and accessible name.
class FittedLabel : public ClickableLabel
{
    Q_OBJECT
public:
    FittedLabel(const QString& text, QWidget* parent);

    const QString& fullText() const { return fullText_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString fullText_;
};

// The part of the text that fits a box of that size when word-wrapped with those
// metrics, its last line elided where text was left out. At least one line is kept.
QString fitWrappedText(const QString& text, const QFontMetrics& metrics, QSize box);

} // namespace lexivane
