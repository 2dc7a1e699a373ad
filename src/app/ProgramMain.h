#pragma once

#include <QString>

class QApplication;

namespace lexivane {

// The program's start: the start-up order over the dictionary beside the
// program, with the term of the command line when there is one (for the look-up
// popup with popup), then the event loop until the program ends.
int runProgram(QApplication& app, const QString& term = {}, bool popup = false);

} // namespace lexivane
