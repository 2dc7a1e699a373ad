#pragma once

#include "Outcome.h"

#include <QString>

namespace lexivane {

// What the user keeps in the data folder (history, saved pages and their indexes)
// tells what the user read: no one else may list, read or write it, whatever the
// umask the program was started with. Folders are 0700 and files 0600.

// Makes the folder and any missing parent, each new one private; an existing
// folder of the user's that is open to others is made private too.
Status makePrivateFolder(const QString& path);

// Makes an empty private file when path is missing, so that whatever writes it
// next (SQLite copies the file's mode to its journals) keeps it private.
Status makePrivateFile(const QString& path);

enum class MendDepth
{
    // The path alone.
    Path,
    // The path, and everything below it when it is a folder.
    Tree
};

// Takes every permission of the group and others away from the path (and below
// it) where one is set. Links are never followed, nor are their targets changed;
// another user's files are left as they are. Returns how many were made private.
int mendPrivate(const QString& path, MendDepth depth = MendDepth::Tree);

} // namespace lexivane
