#pragma once

namespace lexivane {

class Desktop;

// Closes every window of the program, in the order the application lists them,
// then ends the program through the desktop. A close handler that calls it again
// while it runs returns at once: the outer call finishes the job.
void shutDownProgram(Desktop& desktop);

// True while a shutDownProgram is closing the windows, so that a window's close
// handler does not start anything new.
bool shutDownInProgress();

} // namespace lexivane
