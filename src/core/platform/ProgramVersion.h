#pragma once

#include <QString>

namespace lexivane {

// The version comes from the build (the CMake project's version), so the captions,
// --version and the package never disagree.
inline const QString kProgramVersion = QStringLiteral(LEXIVANE_VERSION);

// The caption of the main window and of the program's dialogs.
inline const QString kWindowCaption = QStringLiteral("Lexivane v" LEXIVANE_VERSION);

} // namespace lexivane
