// The lexicon builder: what it writes, and what it refuses.
#include "core/ansi.h"
#include "core/codec.h"
#include "core/mltt.h"
#include "core/storetext.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

#include <utility>

namespace {

using testsupport::writeFile;

// The zero byte and 0xFF are there so that handling the file as a C string or as UTF-8 would
// change it and be noticed. The comma after \xFF ends the escape; a hex digit in that place would
// be read as part of it.
const char oldBytes[] = "an older lexicon\0\xFF, which a failed run must leave alone";
// The size is passed because a QByteArray made from the pointer alone would stop at the embedded
// zero. The 1 taken off is the terminator the compiler adds.
const QByteArray OldBytes(oldBytes, sizeof oldBytes - 1);

// -1 stands for a builder that did not start, crashed or ran out of time. The tests expect 0, 1 or
// 2, so such a run cannot pass for a refusal.
struct Run {
    int exitCode = -1;
    QString errors;
};

Run runBuilder(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(VOCARA_MKLEXICON), arguments);
    // The wait is limited to two minutes so that a hanging builder fails one test instead of
    // blocking the run; QProcess kills a child that is still running when p goes out of scope.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened reads as empty. The tests compare with non-empty bytes, so a lost
// file fails the comparison just as a changed one does.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system entries are included so that a temporary file left behind under a dotted name
// is seen too. QDir sorts by name, and the expected lists are written in that order.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A value of a result row: Null, a whole number or (for text) the store text as program text.
struct Value {
    int type = SQLITE_NULL;
    qint64 number = 0;
    QString text;
    QByteArray bytes;
};

// The connection is opened read-only and without the flag for creating files, so checking a store
// can neither alter it nor make an empty one. The struct owns the handle and closes it at the end,
// so hand it on by reference, as decoded does.
struct Store {
    sqlite3* db = nullptr;
    explicit Store(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Store() { sqlite3_close(db); }

    QList<QList<Value>> rows(const QString& sql) const
    {
        QList<QList<Value>> result;
        sqlite3_stmt* s = nullptr;
        // A statement that does not compile, for instance because the table is missing, gives no
        // rows. Callers compare sizes or contents, so it appears as a failed check.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            return result;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QList<Value> row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                Value v;
                v.type = sqlite3_column_type(s, i);
                if (v.type == SQLITE_INTEGER)
                    v.number = sqlite3_column_int64(s, i);
                if (v.type == SQLITE_TEXT) {
                    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    // The length comes from SQLite and is asked for after the text, the order in
                    // which both refer to the same UTF-8 form. Relying on a terminator would cut
                    // the value at an embedded zero.
                    const int size = sqlite3_column_bytes(s, i);
                    v.text = ado::fromStoreText(utf8, size);
                    v.bytes = QByteArray(utf8, size);
                }
                row << v;
            }
            result << row;
        }
        // sqlite3_close refuses to close a connection that still has open statements, so each one
        // is finalized before the rows are returned.
        sqlite3_finalize(s);
        return result;
    }
};

// A row of a table as a readable text: the code (or "Null") and the decoded word (or "Null").
QStringList decoded(const Store& store, const QString& table, const QString& field, bool english)
{
    QStringList out;
    // Names of tables and fields cannot be bound as parameters, so they are put into the
    // statement. Ordering by rowid gives the rows as they were inserted, which lets the caller
    // check the file order.
    for (const auto& row : store.rows(QStringLiteral("SELECT CODE, %1 FROM %2 ORDER BY rowid").arg(field, table))) {
        // SQLite may hold text in a column declared INTEGER, so the type of the value itself is
        // examined. A code stored as text would read "not a number" instead of passing as its
        // digits.
        QString code = row[0].type == SQLITE_INTEGER ? QString::number(row[0].number)
                     : row[0].type == SQLITE_NULL    ? QStringLiteral("Null")
                                                     : QStringLiteral("not a number");
        QString word = QStringLiteral("Null");
        // Decoding in mode E gives the headword directly. In mode M it gives font codes, which
        // need a second step to Unicode before they can be compared with the literals in the
        // tests. Code 1 with the stored form of CAT becomes "1 CAT".
        if (row[1].type == SQLITE_TEXT)
            word = english ? codec::DecodeWord(row[1].text, QStringLiteral("E"))
                           : mltt::toUnicode(codec::DecodeWord(row[1].text, QStringLiteral("M")));
        out << code + QLatin1Char(' ') + word;
    }
    return out;
}

} // namespace

class TestMklexicon : public QObject {
    Q_OBJECT

private slots:
    void badLines_data();
    void badLines();
    void goodFixture();
    void commandLine_data();
    void commandLine();
    void outputThatIsTheInput_data();
    void outputThatIsTheInput();
    void sampleLexicon();
};

// Each row is an input with one faulty line, the number of that line and the message expected for
// it. Several inputs begin with good lines, so a builder that had already taken in rows still has
// to give up the whole output.
void TestMklexicon::badLines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QString badCode = QStringLiteral("entry code \"%1\" is not a whole number from 1 to 2147483647");

    QTest::newRow("unknown kind") << QByteArray("E\t1\tCAT\nX\t1\tDOG\n") << 2
                                  << "unknown row kind \"X\" (expected E, M or P)";
    QTest::newRow("kind in lower case") << QByteArray("e\t1\tCAT\n") << 1
                                        << "unknown row kind \"e\" (expected E, M or P)";
    QTest::newRow("Null kind") << QByteArray("\\N\t1\tCAT\n") << 1 << "unknown row kind \"\\N\" (expected E, M or P)";
    QTest::newRow("two fields") << QByteArray("E\t1\n") << 1 << "expected 3 fields separated by tabs, found 2";
    QTest::newRow("four fields") << QByteArray("M\t1\tപൂച്ച\tcat\n") << 1
                                 << "expected 3 fields separated by tabs, found 4";
    QTest::newRow("blanks for tabs") << QByteArray("E 1 CAT\n") << 1 << "expected 3 fields separated by tabs, found 1";
    // 2147483648 is one more than the largest code, and the twenty nines exceed 64 bits as well,
    // so a wrapped number would be noticed. The forms with a blank or a plus sign show that the
    // field is taken strictly and not trimmed.
    for (const char* code : {"0", "-1", "+1", "1.5", "", " 1", "1 ", "x", "2147483648", "99999999999999999999"})
        QTest::addRow("code \"%s\"", code) << QByteArray("E\t") + code + "\tCAT\n"
                                           << 1 << badCode.arg(QString::fromLatin1(code));
    QTest::newRow("meaning without ML-TT form")
        << QByteArray("E\t1\tCAT\nM\t1\tൿ\n") << 2 << "no ML-TT form for U+0D7F";
    QTest::newRow("pronunciation in Latin letters") << QByteArray("P\t1\tkat\n") << 1 << "no ML-TT form for U+006B";
    // Unicode stores the sign U+0D46 behind its consonant even though it is drawn in front. Here
    // it comes first, in the order seen on paper, and has nothing to attach to.
    QTest::newRow("vowel sign with no consonant")
        << QByteArray("M\t1\tെക\n") << 1 << "vowel sign U+0D46 with no consonant before it";
    // Mode E adds 101 to a code: É is 201 and 201 + 101 = 302, more than a byte holds. The highest
    // code that fits is therefore 154.
    QTest::newRow("headword the codec cannot shift")
        << QByteArray("E\t1\tCAFÉ\n") << 1
        << "cannot encode U+00C9 in mode \"E\": its code 201 shifts to 302, outside 0-255";
    // The octal form \037 ends after three digits, so the D stays a letter. Written as \x1F the
    // escape would swallow it.
    QTest::newRow("headword with a control character")
        << QByteArray("E\t1\tCAT\nE\t2\tS\037D\n") << 2 << "headword holds the control character U+001F";
    QTest::newRow("headword with DEL") << QByteArray("E\t1\tCAT\x7F\n") << 1
                                       << "headword holds the control character U+007F";
    QTest::newRow("headword without one-byte codes")
        << QByteArray("E\t1\tπ\n") << 1 << "cannot encode U+03C0 in mode \"E\": it has no one-byte code";
    // 0xC3 opens a two-byte character, but G cannot continue it. The two rows below cut a
    // character off at a line end and at the end of the file, where the bytes needed to finish it
    // never come.
    QTest::newRow("not UTF-8") << QByteArray("E\t1\tCAT\nE\t2\tD\xC3G\n") << 2 << "not valid UTF-8";
    QTest::newRow("UTF-8 cut short at a line end")
        << QByteArray("E\t1\tCAT\nM\t1\t\xE0\xB4\r\n") << 2 << "not valid UTF-8";
    QTest::newRow("UTF-8 cut short at the end") << QByteArray("E\t1\tCA\xC3") << 1 << "not valid UTF-8";
    // Comments, the empty line and the line of blanks hold no rows but still count, which puts the
    // Z line at 6. Otherwise the number in the message would not lead to the right place in an
    // editor.
    QTest::newRow("comments and blank lines count") << QByteArray("# words\n\n \t \nE\t1\tCAT\n# more\nZ\t2\tDOG\n")
                                                    << 6 << "unknown row kind \"Z\" (expected E, M or P)";
    QTest::newRow("carriage returns are line ends")
        << QByteArray("E\t1\tCAT\r\nM\t1\tൿ\r\n") << 2 << "no ML-TT form for U+0D7F";
    QTest::newRow("last line without a line end")
        << QByteArray("E\t1\tCAT\nE\t0\tDOG") << 2 << badCode.arg(QStringLiteral("0"));
}

void TestMklexicon::badLines()
{
    QFETCH(QByteArray, input);
    QFETCH(int, line);
    QFETCH(QString, message);

    // Input and output get folders of their own, so the listing of the output folder can be
    // compared with exactly one name.
    QTemporaryDir in, out;
    const QString inputPath = in.filePath(QStringLiteral("lexicon.txt"));
    const QString outputPath = out.filePath(QStringLiteral("ver3.dll"));
    writeFile(inputPath, input);
    writeFile(outputPath, OldBytes);

    const Run run = runBuilder({inputPath, outputPath});
    QCOMPARE(run.exitCode, 1);
    // The whole error output is compared, so the builder must stop at the first fault and print
    // that one line and nothing else.
    QCOMPARE(run.errors, QStringLiteral("%1:%2: %3\n").arg(inputPath).arg(line).arg(message));
    QCOMPARE(readFile(outputPath), OldBytes);
    QCOMPARE(entries(out.path()), QStringList{QStringLiteral("ver3.dll")});
}

void TestMklexicon::goodFixture()
{
    // The fixture covers the accepted edge cases: a byte order mark, a carriage return, the
    // largest code, lower case, and \N for a missing code, a missing word or both. പൂച്ച is given
    // to two entries on purpose, for the shared-meaning check at the end.
    const QString fixture = QStringLiteral("\uFEFF# a fixture: comments, blank lines, one line with a carriage return\n"
                                           "\n"
                                           "E\t1\tCAT\n"
                                           "M\t1\tപൂച്ച\n"
                                           "M\t1\tമാർജാരൻ\r\n"
                                           "P\t1\tക്യാറ്റ്\n"
                                           "E\t2\tQUIZ ZONE\n"
                                           "M\t2\tപ്രശ്നോത്തരി\n"
                                           "P\t2\t\\N\n"
                                           "E\t2147483647\tKITTEN\n"
                                           "M\t2147483647\tപൂച്ച\n"
                                           "E\t\\N\tNO CODE\n"
                                           "E\t3\t\\N\n"
                                           "M\t\\N\t\\N\n"
                                           "E\t4\tamma's\n"
                                           "M\t4\tഅമ്മ\n");

    QTemporaryDir out;
    const QString outputPath = out.filePath(QStringLiteral("ver3.dll"));
    // An older output is in place here as well. A failed run has to keep it, while this successful
    // one has to replace it without leaving another file beside it.
    writeFile(outputPath, OldBytes);
    QString errors;
    QCOMPARE(testsupport::buildLexicon(fixture, outputPath, &errors), 0);
    QCOMPARE(errors, QString());
    QCOMPARE(entries(out.path()), QStringList{QStringLiteral("ver3.dll")});

    const Store store(outputPath);
    QVERIFY(store.db);

    // Tables, fields and their declared types.
    QStringList columns;
    for (const char* table : {"engllish", "MALAYALAMs", "PRONUN"})
        for (const auto& row : store.rows(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
            columns << QStringLiteral("%1.%2 %3").arg(QLatin1String(table), row[1].text, row[2].text);
    QCOMPARE(columns, (QStringList{"engllish.CODE INTEGER", "engllish.ENG2 TEXT", "MALAYALAMs.CODE INTEGER",
                                   "MALAYALAMs.MAL2 TEXT", "PRONUN.CODE INTEGER", "PRONUN.PRONUN2 TEXT"}));

    // The indexes, by the fields they cover.
    QSet<QString> indexes;
    // The indexes are compared by their fields, so their names are free to change. The order of
    // the fields matters, since (ENG2,CODE) serves a search by word and (CODE,ENG2) one by code;
    // the order of the indexes does not, hence the set.
    for (const char* table : {"engllish", "MALAYALAMs", "PRONUN"}) {
        for (const auto& index : store.rows(QStringLiteral("PRAGMA index_list(%1)").arg(QLatin1String(table)))) {
            QStringList fields;
            for (const auto& field : store.rows(QStringLiteral("PRAGMA index_info(%1)").arg(index[1].text)))
                fields << field[2].text;
            indexes << QStringLiteral("%1(%2)").arg(QLatin1String(table), fields.join(QLatin1Char(',')));
        }
    }
    QCOMPARE(indexes, (QSet<QString>{"engllish(ENG2,CODE)", "engllish(CODE,ENG2)", "MALAYALAMs(CODE,MAL2)",
                                     "MALAYALAMs(MAL2,CODE)", "PRONUN(CODE)"}));

    // The rows, in file order, decoded as the program decodes them.
    QCOMPARE(decoded(store, "engllish", "ENG2", true),
             (QStringList{"1 CAT", "2 QUIZ ZONE", "2147483647 KITTEN", "Null NO CODE", "3 Null", "4 amma's"}));
    QCOMPARE(decoded(store, "MALAYALAMs", "MAL2", false),
             (QStringList{"1 പൂച്ച", "1 മാർജാരൻ", "2 പ്രശ്നോത്തരി", "2147483647 പൂച്ച", "Null Null", "4 അമ്മ"}));
    QCOMPARE(decoded(store, "PRONUN", "PRONUN2", false), (QStringList{"1 ക്യാറ്റ്", "2 Null"}));

    // The stored form itself: Q and Z as their marks, the rest shifted; Malayalam as keypad codes
    // shifted down, each code one UTF-8 character of the same number.
    const auto quiz = store.rows(QStringLiteral("SELECT ENG2 FROM engllish WHERE CODE = 2"));
    QCOMPARE(quiz.size(), 1);
    // The shift adds 101 here: U is 85 and becomes 186, which is 0xBA, and the blank goes from 32
    // to 133, which is 0x85. Characters from 128 to 191 take two UTF-8 bytes, the first being
    // 0xC2, so that byte stands before each of the nine.
    QCOMPARE(quiz[0][0].bytes, QByteArray("\xC2\xB6\xC2\xBA\xC2\xAE\xC2\xBF\xC2\x85\xC2\xBF\xC2\xB4\xC2\xB3\xC2\xAA"));
    const auto amma = store.rows(QStringLiteral("SELECT MAL2 FROM MALAYALAMs WHERE CODE = 4"));
    QCOMPARE(amma.size(), 1);
    // 65 - 17 = 48 is the digit 0 and fits in one byte; 189 - 17 = 172 needs the two bytes 0xC2
    // 0xAC. മ്മ is a single code, so the word is two codes long.
    QCOMPARE(amma[0][0].bytes, QByteArray("0\xC2\xAC")); // 0x41 അ and 0xBD മ്മ, less 17

    // A shared meaning is one stored word, so both entries answer it.
    const auto shared = store.rows(QStringLiteral(
        "SELECT CODE FROM MALAYALAMs WHERE MAL2 = (SELECT MAL2 FROM MALAYALAMs WHERE rowid = 1) ORDER BY CODE"));
    // Row 1 is CAT's first meaning. Ordered by code, the second answer must be KITTEN with the
    // largest code.
    QCOMPARE(shared.size(), 2);
    QCOMPARE(shared[1][0].number, 2147483647);
}

// Wrong arguments end with code 2 and the usage line, file trouble with code 1. The errors column
// holds only the beginning of the expected text, so the last row can stop before the part that
// depends on the system.
void TestMklexicon::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // <in> and <out> stand for a good input and the output
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");

    const QString usage = QStringLiteral("usage: vocara-mklexicon INPUT OUTPUT\n");
    QTest::newRow("no arguments") << QStringList{} << 2 << usage;
    QTest::newRow("input only") << QStringList{"<in>"} << 2 << usage;
    QTest::newRow("three arguments") << QStringList{"<in>", "<out>", "<out>"} << 2 << usage;
    QTest::newRow("missing input") << QStringList{"<missing>", "<out>"} << 1
                                   << "<missing>: cannot read: No such file or directory\n";
    QTest::newRow("missing output folder")
        << QStringList{"<in>", "<nofolder>"} << 1 << "<nofolder>: cannot create a temporary file in ";
}

void TestMklexicon::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.txt"));
    const QString output = dir.filePath(QStringLiteral("ver3.dll"));
    writeFile(input, "E\t1\tCAT\n");
    writeFile(output, OldBytes);
    // The table cannot know the temporary folder, so it uses placeholders. They are replaced both
    // in the arguments and in the expected message, which has to quote the path as it was given.
    const QMap<QString, QString> paths{{"<in>", input},
                                       {"<out>", output},
                                       {"<missing>", dir.filePath(QStringLiteral("missing.txt"))},
                                       {"<nofolder>", dir.filePath(QStringLiteral("no/ver3.dll"))}};
    QStringList real;
    for (const QString& a : arguments)
        real << paths.value(a);
    for (auto it = paths.begin(); it != paths.end(); ++it)
        errors.replace(it.key(), it.value());

    const Run run = runBuilder(real);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errors.startsWith(errors), qPrintable(run.errors));
    QCOMPARE(readFile(output), OldBytes);
    // A refused run must add nothing: no temporary file, and no folder "no" made for the missing
    // path.
    QCOMPARE(entries(dir.path()), (QStringList{"in.txt", "ver3.dll"}));
}

void TestMklexicon::outputThatIsTheInput_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<QString>("output"); // beside in.txt, the input
    QTest::addColumn<QString>("store");
    // Two builders and four names make eight rows. "./in.txt" is another spelling of the same path
    // and the links are other names for the same file, so comparing the two arguments as text
    // would not recognise them.
    for (const auto& [builder, store] : {std::pair{VOCARA_MKLEXICON, "lexicon"}, {VOCARA_MKCATALOGUE, "catalogue"}})
        for (const char* output : {"in.txt", "./in.txt", "symbolic.txt", "hard.txt"})
            QTest::addRow("%s, %s", store, output) << QString(builder) << QString(output) << QString(store);
}

// Whichever name OUTPUT has for the input file, the builder refuses it and leaves the input alone.
void TestMklexicon::outputThatIsTheInput()
{
    QFETCH(QString, builder);
    QFETCH(QString, output);
    QFETCH(QString, store);
    QTemporaryDir dir;
    const QByteArray input = store == "lexicon" ? "E\t1\tCAT\n" : "C\t1\tFruit\nI\t1\tPEAR\n";
    writeFile(dir.filePath("in.txt"), input);
    // The target is relative and is resolved from the folder of the link, so the link leads to the
    // in.txt beside it.
    QVERIFY(QFile::link("in.txt", dir.filePath("symbolic.txt")));
    QCOMPARE(::link(QFile::encodeName(dir.filePath("in.txt")).constData(),
                    QFile::encodeName(dir.filePath("hard.txt")).constData()),
             0);

    QProcess p;
    // The builder runs inside the folder so that the bare names, "./in.txt" among them, reach it
    // exactly as the table has them.
    p.setWorkingDirectory(dir.path());
    p.start(builder, {"in.txt", output});
    p.write("a password\n"); // the catalogue's
    // Closing the channel gives the builder an end of input, so one that reads on after the
    // password cannot wait for more.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(
        QString::fromUtf8(p.readAllStandardError()),
        QStringLiteral("%1: this is the input file in.txt itself; write the %2 to another file\n").arg(output, store));
    // Reading through all three names also notices an output that was put in place of a link while
    // in.txt itself stayed whole.
    for (const char* name : {"in.txt", "symbolic.txt", "hard.txt"})
        QCOMPARE(readFile(dir.filePath(name)), input);
    QCOMPARE(entries(dir.path()), (QStringList{"hard.txt", "in.txt", "symbolic.txt"}));
}

// The sample builds, and every row of it lands in its table.
void TestMklexicon::sampleLexicon()
{
    const QString sample = QStringLiteral(VOCARA_SOURCE_DIR "/data/lexicon.txt");
    if (!QFile::exists(sample))
        QSKIP("no sample lexicon yet");
    QTemporaryDir out;
    const QString output = out.filePath(QStringLiteral("ver3.dll"));
    const Run run = runBuilder({sample, output});
    // The errors are compared before the exit code, so a failing build shows its message and not
    // just a number.
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);

    // A row is recognised by its kind letter followed by a tab, which leaves out comments and
    // blank lines. The counts do not depend on what the sample holds, so words can be added to it
    // without changing this test.
    QMap<QString, qint64> lines;
    for (const QByteArray& line : readFile(sample).split('\n'))
        if (line.startsWith("E\t") || line.startsWith("M\t") || line.startsWith("P\t"))
            ++lines[QString::fromLatin1(line.left(1))];
    const Store store(output);
    const auto count = [&](const char* table) {
        // When the query gives no row, value(0) falls back to an empty row and then to a default
        // Value, so the count is 0 instead of an index out of range.
        return store.rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).value(0).value(0).number;
    };
    QCOMPARE(count("engllish"), lines.value("E"));
    QCOMPARE(count("MALAYALAMs"), lines.value("M"));
    QCOMPARE(count("PRONUN"), lines.value("P"));
}

// No application object is created: QProcess is used through its waiting calls, which need no
// running event loop, and the remaining work is on files and SQLite.
QTEST_APPLESS_MAIN(TestMklexicon)
#include "test_mklexicon.moc"
