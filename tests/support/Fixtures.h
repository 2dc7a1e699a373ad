#pragma once

#include "core/store/DictionaryEntry.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace lexivane::testing {

// A record with text in every field.
DictionaryEntry entry(const QString& key, const QString& link = {}, const QString& names = {});

// Writes a dictionary file with these records, in this order, into dir; returns its path.
QString makeDictionary(const QTemporaryDir& dir, const std::vector<DictionaryEntry>& entries,
                       const QString& name = QStringLiteral("occult.dll"));
// The same, from keywords alone (each with a link of its own).
QString makeDictionary(const QTemporaryDir& dir, const QStringList& keys,
                       const QString& name = QStringLiteral("occult.dll"));
// The password every dictionary and update file is keyed with.
inline constexpr char kDictionaryPassword[] = "Zk8Qw2Lm5Tn7Rb4Xv9";

// A database file made by raw SQL with the dictionary's password (for broken files).
QString makeDatabase(const QTemporaryDir& dir, const QString& name, const QStringList& statements,
                     const char* password = kDictionaryPassword);

// Runs `write` in a child process that is killed (SIGKILL) the moment any of its
// connections begins to commit, so that what it wrote stays behind with the
// rollback journal of an interrupted write. True when the child died that way.
bool killedAtCommit(const std::function<void()>& write);

// Adds `count` records to the dictionary in one transaction, through the store.
void addRecords(const QString& path, int count);

// The user id the process can take to lose the power to write other users' files,
// when it runs as root; -1 otherwise.
int unprivilegedUser();

} // namespace lexivane::testing
