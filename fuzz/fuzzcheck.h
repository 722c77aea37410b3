#pragma once
// What the fuzz targets share: failing a property, showing texts in a failure message, and running
// a store builder whole on a temporary folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace fuzzcheck {

// Tells what failed on the standard error the process started with (libFuzzer may have discarded
// it for the builders' own messages) and aborts, which libFuzzer reports with the input.
[[noreturn]] void fail(const QString& what);

// A text of one-byte codes as hexadecimal codes: "49 6d".
QString hex(const QString& codes);
// A text in double quotes, printable ASCII as itself and any other UTF-16 unit as \uXXXX.
QString quoted(const QString& text);

// What a builder run left behind.
struct BuilderRun {
    int exitCode;
    QString output; // the path of OUTPUT
};

// Writes `input` to a new INPUT file in a private folder and calls `builder` as the command line
// "builder INPUT OUTPUT" would, standard input read from `standardInput`. By the input's length,
// OUTPUT is a new file, an older file, or another name (a hard link) of INPUT itself. Checks what
// every run must give: exit code 0 or 1 (1 when OUTPUT is INPUT), INPUT untouched, nothing but
// INPUT and OUTPUT left in the folder, and OUTPUT as it was after a failure.
BuilderRun runBuilder(int (*builder)(int, char**), const QByteArray& input, const QByteArray& standardInput = {});

// The rows of a two-column store table, each as "CODE TEXT" (Null for either shown as "Null", a text
// through `shown`), sorted: the program's own reader opens the store read-only.
QStringList storedRows(const QString& storePath, const QString& password, const QString& table,
                       const QString& codeField, const QString& textField, QString (*shown)(const QString&));

// An input row in the same form: the code field and the text field, which `shown` gives as stored.
QString expectedRow(const QString& code, const QString& text, QString (*shown)(const QString&));

// The first place where two sorted lists of rows differ, for a failure message.
QString firstDifference(const QStringList& expected, const QStringList& found);

// The TAB-separated fields of every line of a builder's input that is not blank or a comment, as
// the input format describes them; for inputs the builder accepted, so a line that is not UTF-8
// or not three fields fails.
std::vector<QStringList> inputRows(const QByteArray& input);

} // namespace fuzzcheck

#define FUZZ_REQUIRE(condition, what)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzcheck::fail(what);                                                                                     \
    } while (false)
