/*
 * Runs the lexivane-dict command-line tool. runDictTool picks a subcommand from the first argument
 * and hands the rest to build, dump, search or merge. Each subcommand checks its own argument
 * count and returns 0, or kFailure after printing one prefixed line to err. build turns UTF-8
 * tab-separated text into a dictionary file, dump prints every record in text form, search streams
 * keys through a split scan and prints the matches, and merge folds an update file into a
 * dictionary and reports added and skipped counts. Bulk output goes through Output, which batches
 * writes in one buffer.
 */
#include "DictCommands.h"

#include "KeyScan.h"
#include "core/lookup/MatchingRules.h"
#include "core/lookup/SimilarKeys.h"
#include "core/platform/ProgramVersion.h"
#include "core/store/DictionaryForUpdate.h"
#include "core/store/DictionaryPath.h"
#include "core/store/DictionaryWriter.h"
#include "core/store/Recordset.h"
#include "core/store/TextForm.h"
#include "core/update/MergeUpdateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lexivane {

namespace {

// This is the exit status of every failure path here; success is 0.
constexpr int kFailure = 2;

const char kUsage[] = "usage: lexivane-dict build SOURCE.tsv FILE\n"
                      "       lexivane-dict dump FILE\n"
                      "       lexivane-dict search --exact|--wildcard|--similar TERM [FILE]\n"
                      "       lexivane-dict merge UPDATE [FILE]\n"
                      "       lexivane-dict --help | --version\n";

// Prints the message as one prefixed UTF-8 line and returns kFailure, so callers can simply write
// return fail(...).
int fail(std::FILE* err, const QString& message)
{
    std::fprintf(err, "lexivane-dict: %s\n", message.toUtf8().constData());
    return kFailure;
}

// Output in one large buffer: a search can print a million lines.
class Output
{
public:
    explicit Output(std::FILE* out) : out_(out) {}
    // The destructor flushes leftovers where a write error can no longer be reported, so the
    // commands call flush() themselves and check it.
    ~Output() { flush(); }
    // A record in the text form. Should the first field begin with U+FEFF, a
    // byte-order mark goes first, for build drops the one that starts a file.
    void record(const DictionaryEntry& entry)
    {
        // Remembers where this record starts, so only its own bytes are checked for a leading
        // mark.
        const qsizetype at = buffer_.size();
        textform::appendEntry(buffer_, entry);
        // started_ stays false only until the first endLine, so only the output's first record is
        // considered. Inserting at the record's start puts the extra mark ahead of the field's
        // own.
        if (!started_ && QByteArrayView(buffer_).sliced(at).startsWith("\xEF\xBB\xBF"))
            buffer_.insert(at, "\xEF\xBB\xBF");
        endLine();
    }
    // A field given as UTF-8, in the text form.
    void escapedLine(QByteArrayView utf8)
    {
        textform::appendField(buffer_, utf8);
        endLine();
    }
    bool flush()
    {
        // Succeeds only if every byte was written and the stream flushed. The buffer is cleared
        // either way, so a failed chunk is not retried.
        const bool ok = std::fwrite(buffer_.constData(), 1, size_t(buffer_.size()), out_) ==
                            size_t(buffer_.size()) &&
                        std::fflush(out_) == 0;
        buffer_.clear();
        return ok;
    }

private:
    void endLine()
    {
        buffer_.append('\n');
        started_ = true;
        // Once the buffer passes 1 << 20 bytes (1,048,576), it is written out, which bounds memory
        // for long outputs.
        if (buffer_.size() > (1 << 20))
            flush();
    }

    std::FILE* out_;
    QByteArray buffer_;
    bool started_ = false;
};

int build(const QStringList& args, std::FILE* err)
{
    // Takes exactly two arguments: the source text, then the dictionary file to write.
    if (args.size() != 2)
        return fail(err, QStringLiteral("build takes SOURCE.tsv and FILE"));
    QFile source(args[0]);
    if (!source.open(QIODevice::ReadOnly))
        return fail(err, QStringLiteral("cannot read %1: %2").arg(args[0], source.errorString()));
    // An empty result means the bytes are not UTF-8. Parse errors instead carry their own message,
    // prefixed with the file name.
    const std::optional<QString> text = textform::decodeSource(source.readAll());
    if (!text)
        return fail(err, QStringLiteral("%1 is not UTF-8 text").arg(args[0]));
    auto entries = textform::parse(*text);
    if (!entries)
        return fail(err, QStringLiteral("%1, %2").arg(args[0], entries.error()));
    if (Status written = writeNewDictionary(args[1], *entries); !written)
        return fail(err, written.error());
    return 0;
}

int dump(const QStringList& args, std::FILE* out, std::FILE* err)
{
    if (args.size() != 1)
        return fail(err, QStringLiteral("dump takes FILE"));
    // Both the open and the record set can fail, and each failure is reported with the file name.
    auto db = Database::open(args[0], Database::Access::ReadOnly);
    if (!db)
        return fail(err, QStringLiteral("cannot read %1: %2").arg(args[0], db.error()));
    auto records = Recordset::open(*db);
    if (!records)
        return fail(err, QStringLiteral("cannot read %1: %2").arg(args[0], records.error()));
    Output output(out);
    forEachRecord(*records, [&](const DictionaryEntry& entry) { output.record(entry); });
    // This explicit flush is what turns a write error into a failing exit status; the destructor's
    // flush cannot.
    if (!output.flush())
        return fail(err, QStringLiteral("cannot write the output"));
    return 0;
}

// The similar keys, best first: each connection of the scan lets through the keys
// within the term's distance, and they are ranked here in record order.
Status scanSimilarKeys(const QString& path, const QString& boxText, int parts, Output& output)
{
    // An empty term has no similar keys, but the file is read all the same, so
    // that one that cannot be is reported.
    const SimilarTerm term(boxText);
    // Holds every key that passed the ranking bound, in scan order; the ranking keeps only indices
    // into it.
    std::vector<QByteArray> near;
    SimilarKeysRanking ranking(term.maxDistance());
    const Status scanned = scanKeys(
        path,
        [&term]() -> std::function<bool(QByteArrayView)> {
            return [term](QByteArrayView key) {
                // A negative distance means the key is beyond the term's fixed maximum, so the
                // coarse filter drops it.
                return term.distanceTo(key, term.maxDistance()) >= 0;
            };
        },
        parts,
        [&](QByteArrayView key) {
            // The key is measured again against ranking.bound() instead of the fixed maximum; a
            // negative result drops it.
            const int distance = term.distanceTo(key, ranking.bound());
            if (distance < 0)
                return;
            // The index offered is the slot the key is about to take in near, so offer must come
            // before emplace_back.
            ranking.offer(qsizetype(near.size()), distance, foldKeyForSimilarity(key));
            near.emplace_back(key.data(), key.size());
        });
    // Nothing is printed when the scan fails, so a read error leaves no partial list on out.
    if (scanned) {
        for (const qsizetype i : ranking.best())
            output.escapedLine(near[size_t(i)]);
    }
    return scanned;
}

int search(const QStringList& args, std::FILE* out, std::FILE* err)
{
    // Takes two or three arguments, the first being one of the three mode flags.
    if (args.size() < 2 || args.size() > 3 ||
        (args[0] != u"--exact" && args[0] != u"--wildcard" && args[0] != u"--similar"))
        return fail(err,
                    QStringLiteral("search takes --exact, --wildcard or --similar, TERM and FILE"));
    const bool exact = args[0] == u"--exact";
    // Without FILE, the default dictionary path is searched.
    const QString path = args.size() == 3 ? args[2] : defaultDictionaryPath();
    // The records stream past once and nothing is kept; the match runs inside the
    // scan, so only matching keys come out of it.
    const int parts = keyScanParts(QFileInfo(path).size(), QThread::idealThreadCount());
    Output output(out);
    const Status scanned =
        args[0] == u"--similar"
            ? scanSimilarKeys(path, args[1], parts, output)
            : scanMatchingKeys(path, exact ? KeyMatcher::Mode::Exact : KeyMatcher::Mode::WildCard,
                               exact ? exactTerm(args[1]) : wildCardPattern(args[1]), parts,
                               [&output](QByteArrayView key) { output.escapedLine(key); });
    if (!scanned)
        return fail(err, QStringLiteral("cannot read %1: %2").arg(path, scanned.error()));
    if (!output.flush())
        return fail(err, QStringLiteral("cannot write the output"));
    return 0;
}

int merge(const QStringList& args, std::FILE* out, std::FILE* err)
{
    // Takes one or two arguments: UPDATE, then an optional FILE.
    if (args.isEmpty() || args.size() > 2)
        return fail(err, QStringLiteral("merge takes UPDATE and FILE"));
    const QString& update = args[0];
    // The update is checked before a system copy is copied for it.
    const CheckedUpdate checked = readUpdateFile(update);
    // Stays empty when no FILE is given and the update was refused.
    QString dictionary;
    if (args.size() == 2) {
        // An explicit FILE is used exactly as given, without the system-copy step below.
        dictionary = args[1];
    } else if (checked.records) {
        // The copy lookups read; for the system copy, the user's copy made from it.
        const DictionaryPlaces places = defaultDictionaryPlaces();
        const QString lookupPath = findDictionary(places);
        // Yields the path to write or an error; an error ends the command before any merge.
        const Outcome<QString> writable = dictionaryForUpdate(lookupPath, places);
        if (!writable)
            return fail(err,
                        QStringLiteral("%1 was not updated: %2").arg(lookupPath, writable.error()));
        dictionary = *writable;
    }
    // A refused update skips mergeUpdate and goes through the same switch as a merge result.
    const MergeResult result =
        checked.records ? mergeUpdate(*checked.records, dictionary) : checked.refusal;
    switch (result.kind) {
    case MergeResult::Kind::NothingToUpdate:
        return fail(
            err, QStringLiteral("there is nothing to update in %1: %2").arg(update, result.reason));
    case MergeResult::Kind::WrongFile:
        // A wrongRecord of 0 blames no single record, so result.reason is shown. Otherwise the
        // message gives the record number and its key in quoted text form, or "no key" when it has
        // none.
        if (result.wrongRecord == 0)
            return fail(err, QStringLiteral("%1 is the wrong file: %2").arg(update, result.reason));
        return fail(err,
                    QStringLiteral("%1 is the wrong file: record %2 (%3) lacks \"astro\" in Names")
                        .arg(update)
                        .arg(result.wrongRecord)
                        .arg(result.wrongRecordKey
                                 ? u'"' + textform::formatField(result.wrongRecordKey) + u'"'
                                 : QStringLiteral("no key")));
    case MergeResult::Kind::NotWritten:
        return fail(err, QStringLiteral("%1 was not updated: %2").arg(dictionary, result.reason));
    case MergeResult::Kind::Merged:
        break;
    }
    // On success, the counts go to out as two lines, for example "added 2" and "skipped 1".
    std::fprintf(out, "added %lld\nskipped %lld\n", static_cast<long long>(result.added),
                 static_cast<long long>(result.skipped));
    return std::fflush(out) == 0 ? 0 : fail(err, QStringLiteral("cannot write the output"));
}

} // namespace

int runDictTool(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    // With no arguments at all, the usage goes to err and the tool fails.
    if (arguments.isEmpty()) {
        std::fputs(kUsage, err);
        return kFailure;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    // Help and version write to out and succeed only if out flushes.
    if (command == u"--help" || command == u"-h") {
        std::fputs(kUsage, out);
        return std::fflush(out) == 0 ? 0 : fail(err, QStringLiteral("cannot write the output"));
    }
    if (command == u"--version" || command == u"-v") {
        std::fprintf(out, "lexivane-dict %s\n", kProgramVersion.toUtf8().constData());
        return std::fflush(out) == 0 ? 0 : fail(err, QStringLiteral("cannot write the output"));
    }
    // Any other first argument starting with a dash is an unknown option, and this is checked
    // before command names.
    if (command.startsWith(u'-'))
        return fail(err, QStringLiteral("unknown option %1").arg(command));
    if (command == u"build")
        return build(rest, err);
    if (command == u"dump")
        return dump(rest, out, err);
    if (command == u"search")
        return search(rest, out, err);
    if (command == u"merge")
        return merge(rest, out, err);
    // An unknown command gets the usage text followed by the error line.
    std::fputs(kUsage, err);
    return fail(err, QStringLiteral("unknown command %1").arg(command));
}

} // namespace lexivane
