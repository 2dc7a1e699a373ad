#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace lexivane {

// What a browser pane may load: absolute http, https and file addresses, the
// blank page, and the program's own lexivane: addresses. Anything else a pane is handed (a search
// term, a javascript: or data: link out of a dictionary file) is refused, and the pane stays as it
// is.
bool isLoadableAddress(const QUrl& url);

// The address a text stands for, when a pane may load it.
std::optional<QUrl> loadableAddress(const QString& text);

} // namespace lexivane
