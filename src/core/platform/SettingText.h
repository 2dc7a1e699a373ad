#pragma once

#include <QString>

namespace lexivane {

// The settings keep neither names nor values in plain text: every character is
// shifted by a fixed amount within the single-byte code page (Latin-1 here). A
// character that is outside the code page, or whose shifted code would leave it,
// has no image and is left out; the others keep their order.
QString encodeSettingText(const QString& text);
QString decodeSettingText(const QString& text);

} // namespace lexivane
