#pragma once

#include <QLabel>

namespace lexivane {

// A one-line label of plain text that never asks for more width than it has: a
// text too long for it is cut short with "…". The whole text stays its tooltip
// (when cut) and its accessible name.
class ElidedLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};

} // namespace lexivane
