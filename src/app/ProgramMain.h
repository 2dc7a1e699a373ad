#pragma once

class QApplication;

namespace lexivane {

// The program's start: the start-up order over the dictionary beside the
// program, then the event loop until the program ends.
int runProgram(QApplication& app);

} // namespace lexivane
