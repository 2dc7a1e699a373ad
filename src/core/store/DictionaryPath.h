#pragma once

#include <QString>

namespace lexivane {

inline constexpr char16_t kDictionaryFileName[] = u"occult.dll";

// The places a dictionary can lie, as file paths, in the order lookups try them.
struct DictionaryPlaces
{
    // Beside the program: the build tree, a portable copy.
    QString besideProgram;
    // The user's own copy in the user's data folder, the one an update of the
    // system copy makes. Empty when the user has no data folder.
    QString userCopy;
    // The installed copy, found relative to the program so that any install prefix
    // works; it is never written.
    QString systemCopy;
};

// The places for a program in programFolder and a user whose generic data folder
// is userDataFolder (empty when there is none).
DictionaryPlaces dictionaryPlaces(const QString& programFolder, const QString& userDataFolder);

// The places for the running program and user.
DictionaryPlaces defaultDictionaryPlaces();

// The dictionary lookups read: the first place that holds a file, else the one
// beside the program (which then names the missing file).
QString findDictionary(const DictionaryPlaces& places);

// The dictionary lookups of the running program read.
QString defaultDictionaryPath();

// What an update of the dictionary that lookups read writes.
struct UpdateTarget
{
    // The file the update writes; empty when the system copy is read and the user
    // has no data folder, so that there is nowhere to write.
    QString path;
    // When set, the file copied to path first: the system copy.
    QString copyFrom;
    // When path is empty, why there is nowhere to write.
    QString problem;
};

// The update writes the copy that lookups read, except the system copy: then it
// writes the user's copy, made from the system copy first unless it exists already
// (another run may have made and updated it since this one started). Places are
// compared as files, so the system copy reached through a symbolic link (of the
// file or of a folder above it) is still the system copy.
UpdateTarget updateTarget(const QString& lookupPath, const DictionaryPlaces& places);

// Whether the two paths name one existing file (same device and inode).
bool isSameFile(const QString& a, const QString& b);

// The dictionary in a given folder: the folder, one "/" and the file name. The
// separator is added even when the folder already ends in one.
QString dictionaryPathIn(const QString& folder);

} // namespace lexivane
