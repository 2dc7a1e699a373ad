/*
 * Turns a merge's result into the user's message: a fixed text for each kind, then the facts on a
 * new line, either the counts of a merge or the failing record of a wrong file. Lines are
 * separated by carriage returns.
 */
#include "UpdateMessages.h"

namespace lexivane {

namespace {

const QString kNothingToUpdate = QStringLiteral("There is nothing to Update");
const QString kWrongFile = QStringLiteral("This is the wrong file! Lookup online help");
const QString kUpdated = QStringLiteral("Lexivane Successfully Updated") + u'\r' +
                         QStringLiteral("Please restart dictionary ");

QString counted(qsizetype count, const QString& one, const QString& many)
{
    // Exactly 1 takes the singular text, and any other count, 0 included, fills %1 in the plural;
    // for example, 0 gives "0 keywords were added".
    return count == 1 ? one : many.arg(count);
}

QString mergedFacts(const MergeResult& result)
{
    return counted(result.added, QStringLiteral("1 keyword was added"),
                   QStringLiteral("%1 keywords were added")) +
           u"; " +
           counted(result.skipped, QStringLiteral("1 was already in the dictionary."),
                   QStringLiteral("%1 were already in the dictionary."));
}

QString wrongFileFacts(const MergeResult& result)
{
    // wrongRecord 0 means a needed column is missing, so the reason is shown instead of a record.
    if (result.wrongRecord == 0)
        return u"The file cannot be an update: " + result.reason + u'.';
    const QString key = result.wrongRecordKey ? u"\u201C" + *result.wrongRecordKey + u"\u201D"
                                              : QStringLiteral("no keyword");
    return QStringLiteral("Record %1 (%2) does not have \u201Castro\u201D in Names.")
        .arg(result.wrongRecord)
        .arg(key);
}

} // namespace

QString updateOutcomeMessage(const MergeResult& result)
{
    switch (result.kind) {
    case MergeResult::Kind::NothingToUpdate:
        // The reason is not shown, whichever failure led here.
        return kNothingToUpdate;
    case MergeResult::Kind::WrongFile:
        return kWrongFile + u'\r' + wrongFileFacts(result);
    case MergeResult::Kind::NotWritten:
        return QStringLiteral("The dictionary was not updated: %1").arg(result.reason);
    case MergeResult::Kind::Merged:
        break;
    }
    return kUpdated + u'\r' + mergedFacts(result);
}

} // namespace lexivane
