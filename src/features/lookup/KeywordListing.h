#pragma once

namespace lexivane {

class Desktop;
class LookupDictionary;
class MainWindow;

// The window's load: every keyword into the list, as the file holds it now. A
// dictionary that cannot be read is reported once; the program runs on without
// keywords.
void loadKeywordList(MainWindow& mainWindow, LookupDictionary& dictionary, Desktop& desktop);

// A blank search box lists every keyword again, whoever blanked it.
void listEveryKeywordForABlankBox(MainWindow& mainWindow, LookupDictionary& dictionary);

} // namespace lexivane
