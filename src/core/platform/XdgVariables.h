#pragma once

namespace lexivane {

// Removes the XDG base-directory variables that hold a relative path, and the
// relative entries of the XDG_*_DIRS lists, from this process's environment: such
// values are to be ignored, and left in place they would put the user's data, the
// settings or an updated dictionary in whatever folder the program was started
// from. Called before anything reads them.
void ignoreRelativeXdgVariables();

} // namespace lexivane
