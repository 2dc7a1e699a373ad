/*
 * Removes relative XDG paths from the environment. A single-folder variable that does not start
 * with '/' is unset. A list variable is split on ':' and rebuilt from its absolute entries alone,
 * and a warning is logged for each variable that changes.
 */
#include "XdgVariables.h"

#include <QByteArrayList>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcXdg, "lexivane.xdg", QtWarningMsg)

namespace lexivane {

namespace {

constexpr const char* kFolders[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                    "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
constexpr const char* kFolderLists[] = {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};

bool isAbsolute(const QByteArray& path)
{
    return path.startsWith('/');
}

} // namespace

void ignoreRelativeXdgVariables()
{
    for (const char* name : kFolders) {
        const QByteArray value = qgetenv(name);
        // An empty variable is left as it is.
        if (!value.isEmpty() && !isAbsolute(value)) {
            qCWarning(lcXdg, "%s is ignored: %s is not an absolute path", name, value.constData());
            qunsetenv(name);
        }
    }
    for (const char* name : kFolderLists) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        const QByteArrayList entries = qgetenv(name).split(':');
        QByteArrayList kept;
        // An empty entry, as from '::' or a trailing ':', does not start with '/' and is dropped.
        for (const QByteArray& entry : entries)
            if (isAbsolute(entry))
                kept.append(entry);
        if (kept.size() == entries.size())
            continue;
        qCWarning(lcXdg, "%s: relative entries are ignored", name);
        // A list left with no entries is unset rather than set to an empty string.
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(':'));
    }
}

} // namespace lexivane
