#pragma once

#include <QString>

namespace lexivane {

// Why a folder must not hold the program's lock and hand-over socket, or an empty
// text when it may: it must be a folder (not a symbolic link to one) owned by this
// user, which no other user can read, write or enter.
QString privateFolderProblem(const QString& path);

// The folder for the lock and the hand-over socket: $XDG_RUNTIME_DIR when it is set,
// absolute and private; else "lexivane-UID" in the temporary folder, made with
// access for this user alone when missing, and used only when it is private (a
// folder of that name made by another user, or opened to others, is not). Empty
// when neither will do: the program then runs without the claim.
QString privateRuntimeFolder();

} // namespace lexivane
