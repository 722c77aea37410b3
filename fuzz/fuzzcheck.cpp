/*
 * Runs a store builder inside the fuzzing process and turns both its input and the store it wrote
 * into comparable lists of rows. A target calls runBuilder first; after exit code 0 it builds the
 * expected list from inputRows and expectedRow and reads the real one with storedRows. Both sides
 * write a row in the same form, but only storedRows sorts, so the caller must sort the expected
 * list before comparing. Runs share one folder and the process's standard input, so they must not
 * overlap, and an output path is good only until the next run. Any broken property ends in fail,
 * which does not return.
 */
#include "fuzzcheck.h"

#include "core/ado.h"
#include "core/ansi.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace fuzzcheck {
namespace {

// Taken before libFuzzer starts, so it outlives -close_fd_mask=2.
FILE* const report = fdopen(dup(2), "w");

// What OUTPUT is before a run.
enum class Output { New, Older, Input };

const QByteArray OldOutput = QByteArrayLiteral("an older store, which a failed run must leave as it is\n");

// Gives an empty array for a missing file as well as for an empty one, so runBuilder also asks
// QFile::exists where the difference matters.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

void fail(const QString& what)
{
    // If the duplicate of standard error could not be opened, the message goes to stderr itself.
    std::fprintf(report ? report : stderr, "\n==== property failed: %s\n", what.toUtf8().constData());
    // abort does not flush stdio buffers, so the message could be lost without this.
    std::fflush(report ? report : stderr);
    std::abort();
}

QString hex(const QString& codes)
{
    QStringList parts;
    for (QChar c : codes) {
        const auto code = ansi::code(c);
        // Codes are padded to two digits, so code 5 gives "05". A character without a code is
        // shown by quoted instead of being dropped, which keeps it visible in a comparison.
        parts << (code ? QStringLiteral("%1").arg(*code, 2, 16, QLatin1Char('0')) : quoted(QString(c)));
    }
    return parts.join(QLatin1Char(' '));
}

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('\\') && c != QLatin1Char('"'))
            out += c;
        else
            out += QStringLiteral("\\u")
                 + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return out + QLatin1Char('"');
}

BuilderRun runBuilder(int (*builder)(int, char**), const QByteArray& input, const QByteArray& standardInput)
{
    // Made once per process and emptied at the start of each run, which spares making a folder for
    // every input.
    static QTemporaryDir folder;
    static QTemporaryDir elsewhere; // standard input, which must not count as a file left behind
    if (!folder.isValid() || !elsewhere.isValid())
        fail(QStringLiteral("cannot make a temporary folder"));
    QDir dir(folder.path());
    // The last run's OUTPUT may be a hard link to its INPUT. Both names go before anything is
    // written, so the new files start out separate.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        dir.remove(name);

    // The remainder picks the case: 3 bytes give New, 4 give Older, 5 give Input. The same input
    // thus repeats the same case.
    const auto kind = Output(input.size() % 3);
    const QString inputPath = dir.filePath(QStringLiteral("rows.txt"));
    const QString outputPath = dir.filePath(QStringLiteral("store.dll"));
    writeFile(inputPath, input);
    if (kind == Output::Older)
        writeFile(outputPath, OldOutput);
    // The two paths differ but lead to one file, so comparing names alone would not show the
    // builder that they are the same. link returns 0 on success.
    if (kind == Output::Input
        && ::link(QFile::encodeName(inputPath).constData(), QFile::encodeName(outputPath).constData()))
        fail(QStringLiteral("cannot link %1").arg(outputPath));
    // Empty for New, OldOutput for Older and the input's own bytes for Input; a failed run must
    // leave just this.
    const QByteArray before = readFile(outputPath);
    const QString stdinPath = elsewhere.filePath(QStringLiteral("stdin"));
    writeFile(stdinPath, standardInput);
    if (!std::freopen(QFile::encodeName(stdinPath).constData(), "r", stdin))
        fail(QStringLiteral("cannot redirect standard input"));
    // An end of file met in an earlier run stays set in std::cin, and every later read would fail
    // at once.
    std::cin.clear();

    // argv points into these arrays, so they must live until the builder returns.
    QByteArray in = QFile::encodeName(inputPath), out = QFile::encodeName(outputPath);
    char name[] = "builder";
    char* argv[] = {name, in.data(), out.data(), nullptr};
    const int exitCode = builder(3, argv);

    FUZZ_REQUIRE(exitCode == 0 || exitCode == 1, QStringLiteral("the builder exited with %1").arg(exitCode));
    FUZZ_REQUIRE(readFile(inputPath) == input, QStringLiteral("the builder changed its input"));
    for (const QString& left : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        FUZZ_REQUIRE(dir.filePath(left) == inputPath || dir.filePath(left) == outputPath,
                     QStringLiteral("the builder left %1 behind (exit code %2)").arg(left).arg(exitCode));
    FUZZ_REQUIRE(kind != Output::Input || exitCode == 1, QStringLiteral("the builder wrote over its own input"));
    // Both tests are needed: for New, an empty file left behind would read the same as no file.
    if (exitCode == 1)
        FUZZ_REQUIRE(QFile::exists(outputPath) == (kind != Output::New) && readFile(outputPath) == before,
                     QStringLiteral("a failed run made, changed or removed OUTPUT"));
    else
        FUZZ_REQUIRE(QFile::exists(outputPath) && readFile(outputPath) != OldOutput,
                     QStringLiteral("the builder exited 0 without writing OUTPUT"));
    return {exitCode, outputPath};
}

QStringList storedRows(const QString& storePath, const QString& password, const QString& table,
                       const QString& codeField, const QString& textField, QString (*shown)(const QString&))
{
    ado::Connection connection;
    // The path is quoted because a ';' in it would end the value. PWD is added only for a store
    // that has a password.
    QString text = QStringLiteral("Data Source=") + ado::quoteValue(storePath);
    if (!password.isEmpty())
        text += QStringLiteral(";PWD=") + ado::quoteValue(password);
    ado::Recordset rows;
    QStringList out;
    try {
        connection.Open(text);
        rows.setActiveConnection(&connection);
        // The names go into the statement as they are, so callers must pass plain table and field
        // names, not fuzzed text.
        rows.Open(QStringLiteral("SELECT %1, %2 FROM %3").arg(codeField, textField, table));
        for (; !rows.Eof(); rows.MoveNext()) {
            const ado::Field code = rows.Fields(codeField), word = rows.Fields(textField);
            // Code 12 with the text "Im" gives "12 49 6d". A stored text "Null" appears as "4e 75
            // 6c 6c", so it cannot pass for a missing value.
            out << (code.isNull() ? QStringLiteral("Null") : code.text()) + QLatin1Char(' ')
                       + (word.isNull() ? QStringLiteral("Null") : hex(shown(word.text())));
        }
    } catch (const std::exception& e) {
        fail(QStringLiteral("reading %1 from the store it wrote: %2").arg(table, QString::fromUtf8(e.what())));
    }
    // The query sets no order, so sorting is what makes the list comparable.
    out.sort();
    return out;
}

QString expectedRow(const QString& code, const QString& text, QString (*shown)(const QString&))
{
    const QString null = QStringLiteral("\\N");
    // Going through a number drops different spellings of one code: "007" is expected as "7".
    return (code == null ? QStringLiteral("Null") : QString::number(code.toLongLong())) + QLatin1Char(' ')
         + (text == null ? QStringLiteral("Null") : hex(shown(text)));
}

QString firstDifference(const QStringList& expected, const QStringList& found)
{
    qsizetype i = 0;
    while (i < expected.size() && i < found.size() && expected[i] == found[i])
        ++i;
    // value(i) gives an empty string past the end, so when one list is the start of the other, the
    // extra row is shown against "".
    return QStringLiteral("%1 rows expected, %2 found; first difference: expected \"%3\", found \"%4\"")
        .arg(expected.size())
        .arg(found.size())
        .arg(expected.value(i), found.value(i));
}

std::vector<QStringList> inputRows(const QByteArray& input)
{
    std::vector<QStringList> rows;
    const QList<QByteArray> lines = input.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray bytes = lines[n];
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Only the first line can carry a byte order mark. It goes before the '#' test, or a
        // comment on that line would be taken for a row.
        if (n == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // Stateless makes a sequence cut off at the end of the line an error instead of one
        // awaiting more bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = utf8.decode(bytes);
        FUZZ_REQUIRE(!utf8.hasError(), QStringLiteral("the builder took line %1, which is not UTF-8").arg(n + 1));
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // A line of tabs alone counts as blank, although "\t\t" would split into three empty
        // fields. The empty piece after a final line feed is skipped here too.
        bool blank = true;
        for (QChar c : line)
            blank = blank && (c == QLatin1Char(' ') || c == QLatin1Char('\t'));
        if (blank)
            continue;
        rows.push_back(line.split(QLatin1Char('\t')));
        FUZZ_REQUIRE(
            rows.back().size() == 3,
            QStringLiteral("the builder took line %1, which has %2 fields").arg(n + 1).arg(rows.back().size()));
    }
    return rows;
}

} // namespace fuzzcheck
