#pragma once

#include <QStringList>
#include <cstdio>

namespace lexivane {

// What the program's command line asks for.
struct CommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        // A wrong option or argument: text is the one line that says so.
        Refuse,
    };
    Action action = Action::Run;
    // The help or version text, or the refusal.
    QString text{};
    // With Run: the term to look up, the words after the options as
    // lookupTermFromWords makes them; empty for none.
    QString term{};
    // With Run: the term goes to the look-up popup instead of the main window.
    bool popup = false;
};

// Reads the command line, program name first. Only the program's own options are
// taken; Qt's options (-platform, -style, ...) are refused, their environment
// variables do the same.
CommandLine parseCommandLine(const QStringList& arguments);

// Prints what a command line other than Run asks for: help and version on out,
// a refusal on err. Returns the exit status: 0, or 2 for a refusal.
int answerCommandLine(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

} // namespace lexivane
