// Times the main window's lookups on a large lexicon, key press to list filled, beside the same
// statement run alone through the data access layer and through SQLite itself.
//
//   bench_lookup [--runs N] [--startup-runs N] [--only TEXT]
//                                                the lookups (those whose name holds TEXT), then
//                                                the start-up time (none with --startup-runs 0)
//   bench_lookup --startup                       starts the program and exits once its window is shown
//   bench_lookup --startup-bare                  the same with an empty window, for comparison
//
// Reads ver3.dll beside the executable (bench/mkbenchlexicon.py writes it there). Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.
#include "core/ado.h"
#include "core/storetext.h"
#include "core/ansi.h"
#include "forms/forms.h"
#include "listview/listview.h"
#include "core/codec.h"
#include "lookup/form1.h"
#include "core/lexicon.h"
#include "lookup/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class F>
double timeMs(F&& f)
{
    const auto start = Clock::now();
    f();
    return msSince(start);
}

struct Sample {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double quantile(double q) const
    {
        if (values.empty())
            return 0;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const double pos = q * double(v.size() - 1);
        const size_t lo = size_t(pos);
        const size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
    }
    double median() const { return quantile(0.5); }
    double p90() const { return quantile(0.9); }
};

// ---- the statements alone ----------------------------------------------------------------------

// What was read goes here, so that reading it is not optimised away.
volatile long long sink;

// Through the data access layer: open, then read every field of every row.
int throughRecordset(ado::Connection& c, const QString& statement, const QVariant& value)
{
    ado::Recordset rs;
    rs.setActiveConnection(&c);
    rs.Open(statement, {value}, ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdText);
    const QStringList names = rs.fieldNames();
    int rows = 0;
    qsizetype chars = 0;
    while (!rs.Eof()) {
        for (const QString& n : names)
            chars += rs.Fields(n).text().size();
        rs.MoveNext();
        ++rows;
    }
    rs.Close();
    sink = chars;
    return rows;
}

// Through SQLite: prepare, bind, step, read every column, finalize.
int throughSqlite(sqlite3* db, const QString& statement, const QVariant& value)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = statement.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    std::string text;
    if (value.typeId() == QMetaType::QString) {
        text = ado::toStoreText(value.toString()).value();
        sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_int64(st, 1, value.toLongLong());
    }
    int rows = 0;
    long long bytes = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                bytes += sqlite3_column_int64(st, c);
            else if (const unsigned char* t = sqlite3_column_text(st, c))
                bytes += t[0] + sqlite3_column_bytes(st, c);
        }
        ++rows;
    }
    sqlite3_finalize(st);
    sink = bytes;
    return rows;
}

// ---- driving the window ------------------------------------------------------------------------

lookup::Form1* window = nullptr;

void pressEnter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

void focus(QWidget* w)
{
    forms::setFocus(w);
}

// Enter in Text1 with `word`, untimed.
void englishSearch(const QString& word)
{
    focus(window->Text1);
    window->Text1->setText(word);
    pressEnter(window->Text1);
    window->ListView2->flush();
}

// Enter in Text2 with `codes` (the ML-TT codes the box shows), untimed.
void malayalamSearch(const QString& codes)
{
    window->Text2->setText(codes);
    focus(window->Text2);
    pressEnter(window->Text2);
    window->ListView1->flush();
}

int warnings = 0;
void warn(const QString& what)
{
    if (++warnings <= 10)
        std::fprintf(stderr, "warning: %s\n", what.toUtf8().constData());
}

// The prompts of the boxes answered since the last check.
QStringList& answered()
{
    static QStringList prompts;
    return prompts;
}

void checkNoMessages(const char* where)
{
    for (const QString& prompt : answered())
        warn(QStringLiteral("%1: message box \"%2\"").arg(QLatin1String(where), prompt));
    answered().clear();
}

struct Result {
    QString name;
    Sample ui, recordset, sqlite;
    std::vector<double> rows;
    double targetMs = 0; // 0: none of its own
};

std::vector<Result> results;
// Only the cases whose name contains this text (--only), e.g. to profile one of them.
QString onlyCases;
bool wanted(const QString& name)
{
    return onlyCases.isEmpty() || name.contains(onlyCases, Qt::CaseInsensitive);
}

// One timed case: `setup` untimed, `act` the handler up to the list filled (returns the items
// shown), then the statement alone both ways. `statement` and `value` name what `act` ran.
template <class Setup, class Act>
void measure(Result& r, int runs, int warmups, Setup&& setup, Act&& act, const QString& statement,
             const std::function<QVariant(int)>& value)
{
    sqlite3* db = window->LexiconConnection.handle();
    for (int i = 0; i < warmups + runs; ++i) {
        setup(i);
        int items = 0;
        const double ui = timeMs([&] { items = act(); });
        const QVariant v = value(i);
        int rsRows = 0, rawRows = 0;
        const double viaRecordset = timeMs([&] { rsRows = throughRecordset(window->LexiconConnection, statement, v); });
        const double viaSqlite = timeMs([&] { rawRows = throughSqlite(db, statement, v); });
        checkNoMessages(r.name.toUtf8().constData());
        if (rsRows != rawRows)
            warn(QStringLiteral("%1: %2 rows through the recordset, %3 through SQLite").arg(r.name).arg(rsRows).arg(rawRows));
        if (i < warmups)
            continue;
        r.ui.add(ui);
        r.recordset.add(viaRecordset);
        r.sqlite.add(viaSqlite);
        r.rows.push_back(items);
        if (items == 0)
            warn(QStringLiteral("%1: the list stayed empty").arg(r.name));
    }
}

// How many different words the cases cycle through, whatever the number of runs.
constexpr int Picks = 30;

// Evenly spread rows of a table (so common values come up as often as they are common).
std::vector<std::pair<int, QString>> spreadRows(const QString& table, const QString& wordColumn, int count)
{
    ado::Recordset rs;
    rs.setActiveConnection(&window->LexiconConnection);
    rs.Open(QStringLiteral("SELECT max(rowid) AS n FROM %1").arg(table));
    const qlonglong n = rs.Fields(QStringLiteral("n")).Value.toLongLong();
    rs.Close();
    std::vector<std::pair<int, QString>> out;
    for (int i = 0; i < count; ++i) {
        const qlonglong rowid = 1 + ((2 * qlonglong(i) + 1) * n) / (2 * qlonglong(count));
        rs.Open(QStringLiteral("SELECT CODE, %1 FROM %2 WHERE rowid = ?").arg(wordColumn, table), {rowid});
        if (!rs.Eof())
            out.push_back({rs.Fields(QStringLiteral("CODE")).Value.toInt(), rs.Fields(wordColumn).text()});
        rs.Close();
    }
    return out;
}

double medianOf(std::vector<double> v)
{
    Sample s;
    s.values = std::move(v);
    return s.median();
}

void printResults(int runs)
{
    if (results.empty())
        return;
    std::printf("\n%-34s %18s %9s %9s %9s %9s %7s %6s %6s %s\n", "case (medians of runs, ms)", "rows (range)",
                "window", "p90", "recordset", "sqlite3", "target", "w/rs", "w/sql", "verdict");
    for (const Result& r : results) {
        const double ui = r.ui.median(), rs = r.recordset.median(), sq = r.sqlite.median();
        const double ratio = sq > 0 ? ui / sq : 0;
        const bool withinTarget = r.targetMs <= 0 || ui <= r.targetMs;
        const bool withinRatio = ratio <= 2.0;
        char target[16];
        if (r.targetMs > 0)
            std::snprintf(target, sizeof target, "%.0f", r.targetMs);
        else
            std::snprintf(target, sizeof target, "-");
        char rows[32];
        const auto [least, most] = std::minmax_element(r.rows.begin(), r.rows.end());
        if (*least == *most)
            std::snprintf(rows, sizeof rows, "%.0f", *least);
        else
            std::snprintf(rows, sizeof rows, "%.0f (%.0f-%.0f)", medianOf(r.rows), *least, *most);
        std::printf("%-34s %18s %9.3f %9.3f %9.3f %9.3f %7s %6.2f %6.2f %s\n", r.name.toUtf8().constData(), rows, ui,
                    r.ui.p90(), rs, sq, target, rs > 0 ? ui / rs : 0, ratio,
                    withinTarget && withinRatio ? "ok"
                    : !withinTarget             ? (withinRatio ? "MISSED target" : "MISSED target and 2x")
                                                : "MISSED 2x");
    }
    std::printf("(%d runs each; window = Enter to list filled, through the real handlers; recordset and sqlite3 = the\n"
                " same statement alone, every field read; w/rs, w/sql = window median / statement median)\n",
                runs);
}

// Where the time of the longest list goes: the handler's steps taken one at a time, on the same
// prefix, and a fill straight from the statement (table-driven decoding, no intermediate rows) to
// show how close to the statement's own time a list can come.
void breakdown(int runs)
{
    const QString prefix = QStringLiteral("S");
    const QString pattern = codec::EncodeWord(prefix, QStringLiteral("E")) + QLatin1Char('%');
    const std::string storedPattern = ado::toStoreText(pattern).value();
    // The codec maps each character on its own, so one table holds the whole English decoding.
    QChar decodeTable[256];
    for (int b = 0; b < 256; ++b) {
        try {
            const QString one = codec::DecodeWord(QString(ansi::chr(b)), QStringLiteral("E"));
            decodeTable[b] = one.size() == 1 ? one[0] : QChar(0xFFFD);
        } catch (const std::invalid_argument&) {
            decodeTable[b] = QChar(0xFFFD);
        }
    }
    Sample sqlite, open, fields, decode, list, lean;
    sqlite3* db = window->LexiconConnection.handle();
    auto& rs = window->LexiconRecordset;
    auto items = window->ListView2->ListItems();
    for (int i = 0; i < runs + 3; ++i) {
        const bool keep = i >= 3;
        const double tSql = timeMs([&] { throughSqlite(db, lexicon::sql::EnglishPrefix, pattern); });
        auto t = Clock::now();
        lexicon::runQuery(rs, lexicon::sql::EnglishPrefix, pattern);
        const double tOpen = msSince(t);
        t = Clock::now();
        std::vector<QString> codes, words;
        codes.reserve(size_t(rs.RecordCount()));
        words.reserve(size_t(rs.RecordCount()));
        while (!rs.Eof()) {
            codes.push_back(rs.Fields(QStringLiteral("Code")).text());
            words.push_back(rs.Fields(QStringLiteral("Eng2")).text());
            rs.MoveNext();
        }
        const double tFields = msSince(t);
        t = Clock::now();
        for (QString& w : words)
            w = codec::DecodeWord(w, QStringLiteral("E"));
        const double tDecode = msSince(t);
        t = Clock::now();
        items.Clear();
        for (size_t k = 0; k < words.size(); ++k) {
            items.Add(codes[k]);
            items(items.Count()).ListSubItems().Add(words[k]);
        }
        items(1).setSelected(true);
        window->ListView2->flush();
        const double tList = msSince(t);

        // The lean fill: one pass over the statement, straight into the list.
        const double tLean = timeMs([&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM engllish WHERE ENG2 LIKE ? ORDER BY ENG2", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, storedPattern.data(), int(storedPattern.size()), SQLITE_STATIC);
            items.Clear();
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_column_text(st, 1));
                const int n = sqlite3_column_bytes(st, 1);
                QString word(n, Qt::Uninitialized);
                QChar* out = word.data();
                for (int k = 0; k < n; ++k) {
                    const unsigned b = p[k] < 0x80 ? p[k] : ((p[k] & 0x1F) << 6) | (p[k + 1] & 0x3F);
                    k += p[k] >= 0x80;
                    *out++ = decodeTable[b & 0xFF];
                }
                word.truncate(out - word.constData());
                items.Add(QString::number(sqlite3_column_int64(st, 0))).ListSubItems().Add(word);
            }
            sqlite3_finalize(st);
            items(1).setSelected(true);
            window->ListView2->flush();
        });
        if (!keep)
            continue;
        sqlite.add(tSql);
        open.add(tOpen);
        fields.add(tFields);
        decode.add(tDecode);
        list.add(tList);
        lean.add(tLean);
    }
    lexicon::closeIfOpen(rs);
    const double sum = open.median() + fields.median() + decode.median() + list.median();
    std::printf("\nwhere the time goes, prefix %s, %d rows (medians of %d runs, ms):\n", prefix.toUtf8().constData(),
                items.Count(), runs);
    std::printf("  the statement alone, sqlite3          %8.3f\n", sqlite.median());
    std::printf("  recordset open (rows made QVariants)  %8.3f\n", open.median());
    std::printf("  reading Fields(\"Code\"), (\"Eng2\")     %8.3f\n", fields.median());
    std::printf("  DecodeWord of each headword           %8.3f\n", decode.median());
    std::printf("  the list: Clear, Add, sub-items, show %8.3f\n", list.median());
    std::printf("  sum of the steps                      %8.3f  (%.2f x the statement)\n", sum, sum / sqlite.median());
    std::printf("  lean fill, statement straight to list %8.3f  (%.2f x the statement)\n", lean.median(),
                lean.median() / sqlite.median());

    // A short list: the steps of the headword choice one at a time, as its handler takes them.
    Sample hideOld, query, fill, showNew, focusNew;
    const auto headwords = spreadRows(QStringLiteral("engllish"), QStringLiteral("ENG2"), Picks);
    for (int i = 0; i < runs + 3; ++i) {
        englishSearch(codec::DecodeWord(headwords[size_t(i) % headwords.size()].second, QStringLiteral("E")));
        const int code = lookup::readEntryCode(window->ListView2->SelectedItem()->Text());
        auto meanings = window->ListView1->ListItems();
        const double tHide = timeMs([&] { forms::setVisible(window->ListView2, false); });
        const double tQuery = timeMs([&] { lexicon::runQuery(rs, lexicon::sql::Meanings, code); });
        const double tFill = timeMs([&] {
            meanings.Clear();
            while (!rs.Eof()) {
                meanings.Add(codec::DecodeWord(rs.Fields(QStringLiteral("MAL2")).text(), QStringLiteral("M")));
                meanings(meanings.Count()).ListSubItems().Add(rs.Fields(QStringLiteral("CODE")).text());
                rs.MoveNext();
            }
        });
        const double tShow = timeMs([&] { forms::setVisible(window->ListView1, true); });
        const double tFocus = timeMs([&] {
            forms::setFocus(window->ListView1);
            window->ListView1->flush();
        });
        if (i >= 3) {
            hideOld.add(tHide);
            query.add(tQuery);
            fill.add(tFill);
            showNew.add(tShow);
            focusNew.add(tFocus);
        }
    }
    lexicon::closeIfOpen(rs);
    std::printf("\nwhere the time goes, headword chosen, 2-3 meanings (medians of %d runs, ms):\n", runs);
    std::printf("  hiding the headword list (focus held) %8.3f\n", hideOld.median());
    std::printf("  recordset open                        %8.3f\n", query.median());
    std::printf("  Clear, DecodeWord, Add, sub-items     %8.3f\n", fill.median());
    std::printf("  showing the meaning list              %8.3f\n", showNew.median());
    std::printf("  giving it the focus, view caught up   %8.3f\n", focusNew.median());
}

void runLookups(int runs)
{
    const int warmups = 3;
    window->ListView2->flush();

    // English prefixes: spread over the headwords, so a prefix comes up as often as words begin with it.
    const auto headwords = spreadRows(QStringLiteral("engllish"), QStringLiteral("ENG2"), Picks);
    auto headwordText = [&](int i) {
        return codec::DecodeWord(headwords[size_t(i) % headwords.size()].second, QStringLiteral("E"));
    };
    struct PrefixCase {
        QString name;
        std::function<QString(int)> prefix;
        double target;
    };
    std::vector<PrefixCase> prefixCases = {
        {QStringLiteral("English prefix, 1 letter S"), [](int) { return QStringLiteral("S"); }, 80},
        {QStringLiteral("English prefix, 1 letter (spread)"), [&](int i) { return headwordText(i).left(1); }, 80},
        {QStringLiteral("English prefix, 2 letters"), [&](int i) { return headwordText(i).left(2); }, 0},
        {QStringLiteral("English prefix, 3 letters"), [&](int i) { return headwordText(i).left(3); }, 5},
        {QStringLiteral("English prefix, 5 letters"), [&](int i) { return headwordText(i).left(5); }, 0},
    };
    for (const PrefixCase& c : prefixCases) {
        if (!wanted(c.name))
            continue;
        Result r{c.name};
        r.targetMs = c.target;
        QString prefix;
        measure(
            r, runs, warmups,
            [&](int i) {
                prefix = c.prefix(i);
                focus(window->Text1);
                window->Text1->setText(prefix);
            },
            [&] {
                pressEnter(window->Text1);
                window->ListView2->flush();
                return window->ListView2->ListItems().Count();
            },
            lexicon::sql::EnglishPrefix,
            [&](int) { return QVariant(codec::EncodeWord(prefix, QStringLiteral("E")) + QLatin1Char('%')); });
        results.push_back(r);
    }

    // The headword choice: a whole headword searched, then Enter on the list's first item.
    if (wanted(QStringLiteral("Meanings (headword chosen)"))) {
        Result r{QStringLiteral("Meanings (headword chosen)")};
        r.targetMs = 2;
        measure(
            r, runs, warmups, [&](int i) { englishSearch(headwordText(i)); },
            [&] {
                pressEnter(window->ListView2);
                window->ListView1->flush();
                return window->ListView1->ListItems().Count();
            },
            lexicon::sql::Meanings, [&](int) { return QVariant(window->SelectedCode); });
        results.push_back(r);
    }

    // The Malayalam search with stored meanings, spread over the meanings (shared ones come up more).
    const auto meanings = spreadRows(QStringLiteral("MALAYALAMs"), QStringLiteral("MAL2"), Picks);
    auto meaningCodes = [&](int i) {
        return codec::DecodeWord(meanings[size_t(i) % meanings.size()].second, QStringLiteral("M"));
    };
    auto storedMeaning = [&](int i) { return QVariant(meanings[size_t(i) % meanings.size()].second); };
    if (wanted(QStringLiteral("Malayalam search"))) {
        Result r{QStringLiteral("Malayalam search")};
        r.targetMs = 2;
        measure(
            r, runs, warmups,
            [&](int i) {
                focus(window->Text1);
                window->Text2->setText(meaningCodes(i));
                focus(window->Text2);
            },
            [&] {
                pressEnter(window->Text2);
                window->ListView1->flush();
                return window->ListView1->ListItems().Count();
            },
            lexicon::sql::MalayalamSearch, storedMeaning);
        results.push_back(r);
    }

    // The reverse lookup: Enter on the meaning the Malayalam search listed.
    if (wanted(QStringLiteral("Reverse lookup (headwords)"))) {
        Result r{QStringLiteral("Reverse lookup (headwords)")};
        r.targetMs = 2;
        measure(
            r, runs, warmups, [&](int i) { malayalamSearch(meaningCodes(i)); },
            [&] {
                pressEnter(window->ListView1);
                window->ListView2->flush();
                return window->ListView2->ListItems().Count();
            },
            lexicon::sql::ReverseLookup, storedMeaning);
        results.push_back(r);
    }
    printResults(runs);
}

// ---- start-up ----------------------------------------------------------------------------------

void answerEveryBox()
{
    forms::setMessageBoxAnswerer([](QMessageBox* box) {
        answered() << box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(QMessageBox::Ok);
    });
}

// Waits until `w` is shown and painted once, then leaves at once (no tidying up to time).
[[noreturn]] void exitWhenShown(QWidget* w, QElapsedTimer& sinceMain, double appMs, double windowMs)
{
    while (!(w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w->repaint();
    const double shownMs = double(sinceMain.nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "in process: application %.1f ms, window made %.1f ms, shown %.1f ms after main\n", appMs,
                 windowMs, shownMs);
    std::fflush(stderr);
    std::fflush(stdout);
    ::_exit(0);
}

int startupMode(int argc, char** argv, bool bare)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    const double appMs = double(sinceMain.nsecsElapsed()) / 1e6;
    QWidget* shown = nullptr;
    if (bare) {
        shown = new QWidget;
        shown->resize(792, 573);
        shown->show();
    } else {
        answerEveryBox();
        lookup::startProgram();
        shown = forms::Find<lookup::Form1>();
    }
    const double windowMs = double(sinceMain.nsecsElapsed()) / 1e6;
    if (!shown)
        return 1;
    exitWhenShown(shown, sinceMain, appMs, windowMs);
}

// Starts this executable in a start-up mode `runs` times; the wall time of each whole process.
Sample timeStartups(const QString& mode, int runs)
{
    Sample s;
    for (int i = 0; i < runs + 2; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p.setStandardErrorFile(QProcess::nullDevice());
        const auto start = Clock::now();
        p.start(QCoreApplication::applicationFilePath(), {mode});
        p.waitForFinished(60000);
        const double ms = msSince(start);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            warn(QStringLiteral("%1 failed").arg(mode));
            continue;
        }
        if (i >= 2) // the first starts fill the file cache
            s.add(ms);
    }
    return s;
}

int argValue(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

bool hasArg(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (hasArg(argc, argv, "--startup"))
        return startupMode(argc, argv, false);
    if (hasArg(argc, argv, "--startup-bare"))
        return startupMode(argc, argv, true);

    const int runs = std::max(1, argValue(argc, argv, "--runs", 30));
    const int startupRuns = argValue(argc, argv, "--startup-runs", 20);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--only") == 0)
            onlyCases = QString::fromLocal8Bit(argv[i + 1]);

    QApplication app(argc, argv);
    const QString lexicon = QCoreApplication::applicationDirPath() + QLatin1Char('/') + lexicon::LexiconFileName;
    if (!QFileInfo::exists(lexicon)) {
        std::fprintf(stderr, "%s is missing: run bench/mkbenchlexicon.py first\n", lexicon.toUtf8().constData());
        return 1;
    }
    forms::initialise();
    answerEveryBox();
    window = forms::Show<lookup::Form1>();
    for (int i = 0; i < 200 && QApplication::activeWindow() != window; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!window->lexiconFault.isEmpty()) {
        std::fprintf(stderr, "the lexicon did not open: %s\n", window->lexiconFault.toUtf8().constData());
        return 1;
    }
    {
        ado::Recordset rs;
        rs.setActiveConnection(&window->LexiconConnection);
        rs.Open(QStringLiteral("SELECT (SELECT count(*) FROM engllish) AS e, (SELECT count(*) FROM MALAYALAMs) AS m, "
                               "(SELECT count(DISTINCT MAL2) FROM MALAYALAMs) AS d, (SELECT count(*) FROM PRONUN) AS p"));
        std::printf("lexicon %s: %lld headwords, %lld meanings (%lld distinct), %lld pronunciations; %ld cores\n",
                    lexicon.toUtf8().constData(), rs.Fields("e").Value.toLongLong(), rs.Fields("m").Value.toLongLong(),
                    rs.Fields("d").Value.toLongLong(), rs.Fields("p").Value.toLongLong(), sysconf(_SC_NPROCESSORS_ONLN));
    }
    runLookups(runs);
    if (wanted(QStringLiteral("breakdown")))
        breakdown(runs);

    if (startupRuns > 0) {
        const Sample program = timeStartups(QStringLiteral("--startup"), startupRuns);
        const Sample bare = timeStartups(QStringLiteral("--startup-bare"), startupRuns);
        std::printf("\nstart-up, process start to window shown (%d runs): main window %.1f ms median (p90 %.1f), "
                    "empty Qt window %.1f ms median (p90 %.1f)\n",
                    startupRuns, program.median(), program.p90(), bare.median(), bare.p90());
    }
    if (warnings > 0)
        std::printf("%d warnings (see stderr)\n", warnings);
    std::fflush(stdout);
    ::_exit(0); // the window's own end is not what is measured
}
