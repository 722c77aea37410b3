/*
 * Picks sample words from a lexicon database, sends key presses to widgets, and measures time,
 * paints and processor load, printing tab-separated results on stdout. Timing rests on one event
 * filter on the application: the event loop is run until the filter's count stops moving, which
 * marks the end of a lookup's work. The filter's counts are shared by the waiting and the paint
 * figures, so the QApplication must exist before either is used. A statement that fails to prepare
 * ends the process with status 1.
 */
#include "benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

// Under callgrind with --collect-atstart=no, only the timed part of each case is counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace bench {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Interpolates between the two nearest sorted values: for 1, 2, 3, 10 and q = 0.5, pos is 1.5, so
// the result is 2 + (3 - 2) * 0.5 = 2.5. Expects q from 0 to 1; no values give 0.
double Sample::quantile(double q) const
{
    if (values.empty())
        return 0;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t lo = size_t(pos);
    // At q = 1 lo is already the last index, so hi must not step past it.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

namespace {

[[noreturn]] void failed(sqlite3* db, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
}

long long scalar(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        failed(db, sql.constData());
    // max() over an empty table still yields a row, holding NULL, which reads as 0.
    const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

} // namespace

std::vector<Pick> spreadRows(sqlite3* db, const char* table, const char* wordColumn, int count)
{
    const long long n = scalar(db, QByteArray("SELECT max(rowid) FROM ") + table);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT CODE, ") + wordColumn + " FROM " + table + " WHERE rowid = ?";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        failed(db, sql.constData());
    std::vector<Pick> out;
    for (int i = 0; i < count; ++i) {
        // The middle of each of `count` equal slices: with n = 3000 and count = 30 the rowids are
        // 51, 151, up to 2951. A rowid that is missing is skipped, so the result can be shorter
        // than `count`; a table smaller than `count` gives repeats.
        sqlite3_bind_int64(st, 1, 1 + ((2 * (long long)i + 1) * n) / (2 * (long long)count));
        if (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(
                {sqlite3_column_int64(st, 0),
                 QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1))});
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return out;
}

QByteArray largestFirstLetter(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT substr(ENG2, 1, 1) AS first FROM engllish GROUP BY first ORDER BY count(*) DESC LIMIT 1";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        failed(db, sql);
    QByteArray first;
    if (sqlite3_step(st) == SQLITE_ROW)
        first = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    sqlite3_finalize(st);
    return first;
}

QByteArray storedPrefix(const QByteArray& stored, int characters)
{
    // Cuts after decoding, because a character can take several bytes in UTF-8 and a cut by bytes
    // could split one.
    return QString::fromUtf8(stored).left(characters).toUtf8();
}

void pressEnter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

namespace {

// Counts what the event loop delivers, so settle() knows when nothing is left.
struct Counter : QObject {
    long long delivered = 0;
    long long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        ++delivered;
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }
};

Counter& counter()
{
    static Counter* c = [] {
        auto* c = new Counter;
        qApp->installEventFilter(c);
        return c;
    }();
    return *c;
}

} // namespace

void settle()
{
    Counter& c = counter();
    // Two rounds in a row with nothing delivered: work queued by the last event has run too.
    for (int quiet = 0; quiet < 2;) {
        const long long before = c.delivered;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = c.delivered == before ? quiet + 1 : 0;
    }
}

long long paints()
{
    return counter().paints;
}

namespace {
QString only;
}

void onlyCases(const QString& text)
{
    only = text;
}

void timeCase(const char* name, int runs, const std::function<void(int)>& setup, const std::function<int(int)>& act)
{
    // The match ignores case, so "PREFIX" runs both prefix cases.
    if (!QString::fromLatin1(name).contains(only, Qt::CaseInsensitive))
        return;
    const int warmups = 3;
    Sample ms;
    std::vector<int> rows;
    long long painted = 0;
    for (int i = 0; i < warmups + runs; ++i) {
        setup(i);
        // Work and paints left over from the setup finish here, before the paint count is read and
        // the clock starts.
        settle();
        const long long paintsBefore = paints();
        CALLGRIND_TOGGLE_COLLECT;
        const auto start = Clock::now();
        const int listed = act(i);
        // Inside the timed part, so the repaint that follows the key press counts too.
        settle();
        const double t = msSince(start);
        CALLGRIND_TOGGLE_COLLECT;
        // The warm-up rounds use up i = 0 to 2. With 30 runs the timed rounds are i = 3 to 32,
        // which still meet each of 30 cycled words once.
        if (i < warmups)
            continue;
        ms.add(t);
        rows.push_back(listed);
        painted += paints() - paintsBefore;
        if (listed == 0)
            std::fprintf(stderr, "warning: %s: nothing listed\n", name);
    }
    std::sort(rows.begin(), rows.end());
    // The row count is the middle one, the upper of the two when the number of runs is even, so it
    // is a count that really occurred.
    std::printf("case\t%s\t%d\t%.4f\t%.1f\n", name, rows.empty() ? 0 : rows[rows.size() / 2], ms.median(),
                double(painted) / std::max(1, runs));
    std::fflush(stdout);
}

namespace {

double cpuSeconds()
{
    // Processor time of all the process's threads together, so a load figure can exceed 100
    // percent.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void runEventLoop(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void reportLoad(const char* what, const std::function<bool()>& done)
{
    const double cpu = cpuSeconds();
    const auto start = Clock::now();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(100);
    loop.exec();
    const double wall = msSince(start) / 1000;
    // Half a second of processor time over 10 seconds prints 5.000.
    std::printf("%s\t%.3f\n", what, 100 * (cpuSeconds() - cpu) / wall);
    std::fflush(stdout);
}

void reportIdle(double seconds)
{
    runEventLoop(1); // past the first frames and paints
    const auto start = Clock::now();
    reportLoad("idle", [&] { return msSince(start) >= seconds * 1000; });
}

void exitWhenPainted(QWidget* w)
{
    // The native window may not exist until the widget is shown, hence the null check. The caller
    // must have shown `w`, or this loop does not end.
    while (!(w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
    // _exit skips the flushing of stdio buffers, so it is done by hand.
    std::fflush(stdout);
    ::_exit(0);
}

int argValue(int argc, char** argv, const char* name, int fallback)
{
    const QString v = argText(argc, argv, name);
    return v.isEmpty() ? fallback : v.toInt();
}

QString argText(int argc, char** argv, const char* name)
{
    // The first match wins, and a name given as the last argument has no value and counts as
    // absent.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

bool hasArg(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace bench
