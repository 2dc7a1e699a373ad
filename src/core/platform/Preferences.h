#pragma once

namespace lexivane {

// The View menu's choices and the panes' zoom, each kept across runs (Settings
// keeps them in their own section, as plain values). Each member's initializer
// is its default; a choice's key and menu item are its row in Settings::choices().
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
    // The keyword list's matching (Exact, WildCard, the filter as you type) reads
    // "e" and "é" alike.
    bool matchWithoutAccents = false;
    // The home pane shows an entry's article alone, without the site around it.
    bool readerView = false;

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

} // namespace lexivane
