#pragma once

#include <QString>

namespace lexivane {

// The View menu's choices and the panes' zoom, each kept across runs. They are
// ordinary values in their own section of the settings file, so a user can read
// and edit them there; they do not pass through the setting transform.
struct Preferences
{
    bool filterAsYouType = false;
    bool showEntryOnSelection = false;
    bool pagesFillWindow = false;
    double zoomFactor = 1.0;
    // Whether the entries the user reads are recorded in the history.
    bool keepHistory = true;
    // Enter and Search in Exact or WildCard also show the entry of a listed keyword
    // that is the term itself.
    bool enterShowsEntry = false;
    // An entry with a saved copy is shown from it, without the network.
    bool readSavedCopiesFirst = false;

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

inline constexpr char16_t kPreferencesSection[] = u"View";

// The preferences kept for the application; a value that is missing or that does
// not read as its type keeps its default.
Preferences loadPreferences(const QString& applicationName);
// Writes every preference; failures are not reported.
void savePreferences(const QString& applicationName, const Preferences& preferences);

} // namespace lexivane
