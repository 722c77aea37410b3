// The floor that the benchmark holds Vocara against: a plain Qt + SQLite program that does the
// same work on Enter (prepare, bind, step every row as text, refill a tree view, select the first
// row, focus it) in a window with a full-size picture behind the lists, and a plain copy of the
// lexicon's rows.
//
//   bench_floor --lookups LEXICON [--runs N] [--only TEXT]
//                                              the lookups of bench_lookup, on the same words
//   bench_floor --idle SECONDS                 an empty Qt window left alone
//   bench_floor --startup                      an empty Qt window, shown and painted, then exit
//   bench_floor --copy LEXICON OUTPUT          the lexicon's rows copied into a new store with the
//                                              same tables and indexes
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "benchsupport.h"

#include "core/lexicon.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

[[noreturn]] void failed(sqlite3* db, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "cannot open");
    std::exit(1);
}

// ---- the lookups -------------------------------------------------------------------------------

class Window : public QWidget {
public:
    explicit Window(sqlite3* db) : db(db)
    {
        resize(792, 573);
        auto* picture = new QLabel(this);
        picture->setPixmap(QPixmap(QStringLiteral(":/form1/backdrop.webp")));
        picture->setScaledContents(true);
        picture->setGeometry(rect());
        box = new QLineEdit(this);
        box->setGeometry(8, 24, 400, 21);
        english = list(48, 207);
        malayalam = list(256, 223);
        english->hideColumn(0);
        malayalam->hideColumn(1);
        connect(box, &QLineEdit::returnPressed, this, [this] { onEnter(box); });
    }

    QLineEdit* box;
    QTreeWidget* english;
    QTreeWidget* malayalam;
    // What the next Enter looks up: the statement, its value and the list that shows the rows.
    QByteArray statement;
    QByteArray text;
    long long code = 0;
    QTreeWidget* target = nullptr;

    // Enter in `source`: the rows replace the target list's items, the first one selected.
    int onEnter(QWidget* source)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, statement.constData(), int(statement.size()), &st, nullptr) != SQLITE_OK)
            failed(db, statement.constData());
        if (text.isNull())
            sqlite3_bind_int64(st, 1, code);
        else
            sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        const int columns = sqlite3_column_count(st);
        QList<QTreeWidgetItem*> items;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < columns; ++c)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                            sqlite3_column_bytes(st, c));
            // The code and the word, in the columns the list shows them in.
            const QString& word = fields[columns == 3 ? 2 : 1];
            items << new QTreeWidgetItem(target == english ? QStringList{fields[0], word}
                                                           : QStringList{word, fields[0]});
        }
        sqlite3_finalize(st);
        if (source != box)
            source->hide();
        target->clear();
        target->addTopLevelItems(items);
        if (!items.isEmpty())
            target->setCurrentItem(items.first());
        target->show();
        target->setFocus();
        return int(items.size());
    }

private:
    sqlite3* db;

    QTreeWidget* list(int top, int height)
    {
        auto* l = new QTreeWidget(this);
        l->setGeometry(8, top, 400, height);
        l->setColumnCount(2);
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->header()->resizeSection(0, 666);
        l->header()->resizeSection(1, 666);
        l->hide();
        // Enter on a list looks up from its selected row, as in the program.
        connect(l, &QTreeWidget::activated, this, [this, l] { onEnter(l); });
        return l;
    }
};

int lookups(const QString& lexicon, int runs)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(lexicon).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        failed(db, "open");
    sqlite3_exec(db, "PRAGMA case_sensitive_like = 1", nullptr, nullptr, nullptr);
    Window w(db);
    w.show();
    w.activateWindow();
    bench::settle();

    const QByteArray prefix = lexicon::sql::EnglishPrefix.toUtf8(), meanings = lexicon::sql::Meanings.toUtf8(),
                     search = lexicon::sql::MalayalamSearch.toUtf8(), reverse = lexicon::sql::ReverseLookup.toUtf8();
    const auto headwords = bench::spreadRows(db, "engllish", "ENG2", bench::Picks);
    const auto words = bench::spreadRows(db, "MALAYALAMs", "MAL2", bench::Picks);
    auto headword = [&](int i) { return headwords[size_t(i) % headwords.size()]; };
    auto word = [&](int i) { return words[size_t(i) % words.size()]; };
    auto ask = [&](const QByteArray& statement, const QByteArray& text, long long code, QTreeWidget* target) {
        w.statement = statement;
        w.text = text;
        w.code = code;
        w.target = target;
    };
    // The box holds `text` for `statement`, its rows for `target`.
    auto inBox = [&](const QByteArray& statement, const QByteArray& text, QTreeWidget* target) {
        ask(statement, text, 0, target);
        w.box->setFocus();
    };
    // Enter in `source`; the rows `target` lists.
    auto enterIn = [](QWidget* source, QTreeWidget* target) {
        return [source, target](int) {
            bench::pressEnter(source);
            return target->topLevelItemCount();
        };
    };

    QByteArray largest; // found on first use: it reads the whole table
    bench::timeCase(
        bench::LargestPrefix, runs,
        [&](int) {
            if (largest.isEmpty())
                largest = bench::largestFirstLetter(db) + '%';
            inBox(prefix, largest, w.english);
        },
        enterIn(w.box, w.english));
    bench::timeCase(
        bench::ThreeLetters, runs,
        [&](int i) { inBox(prefix, bench::storedPrefix(headword(i).stored, 3) + '%', w.english); },
        enterIn(w.box, w.english));
    bench::timeCase(
        bench::Meanings, runs,
        [&](int i) {
            inBox(prefix, headword(i).stored + '%', w.english);
            bench::pressEnter(w.box);
            ask(meanings, QByteArray(), headword(i).code, w.malayalam);
        },
        enterIn(w.english, w.malayalam));
    bench::timeCase(
        bench::MalayalamSearch, runs, [&](int i) { inBox(search, word(i).stored, w.malayalam); },
        enterIn(w.box, w.malayalam));
    bench::timeCase(
        bench::ReverseLookup, runs,
        [&](int i) {
            inBox(search, word(i).stored, w.malayalam);
            bench::pressEnter(w.box);
            ask(reverse, word(i).stored, 0, w.english);
        },
        enterIn(w.malayalam, w.english));
    sqlite3_close(db);
    return 0;
}

// ---- the builder's floor -----------------------------------------------------------------------

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        failed(db, sql);
}

// Calls `each` with the first column of every row of `sql`.
void eachRow(sqlite3* db, const char* sql, const std::function<void(const char*)>& each)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        failed(db, sql);
    while (sqlite3_step(st) == SQLITE_ROW)
        each(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
}

int copy(const QString& from, const QString& to)
{
    sqlite3 *source = nullptr, *target = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        failed(source, "open");
    QFile::remove(to);
    if (sqlite3_open_v2(QFile::encodeName(to).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        failed(target, "create");
    exec(target, "PRAGMA journal_mode = OFF");
    exec(target, "PRAGMA synchronous = OFF");
    exec(target, "BEGIN");
    eachRow(source, "SELECT sql FROM sqlite_master WHERE type = 'table'", [&](const char* sql) { exec(target, sql); });
    eachRow(source, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](const char* table) {
        const QByteArray select = QByteArray("SELECT * FROM ") + table;
        sqlite3_stmt *read = nullptr, *write = nullptr;
        if (sqlite3_prepare_v2(source, select.constData(), -1, &read, nullptr) != SQLITE_OK)
            failed(source, select.constData());
        const int columns = sqlite3_column_count(read);
        QByteArray insert = QByteArray("INSERT INTO ") + table + " VALUES (?";
        for (int c = 1; c < columns; ++c)
            insert += ", ?";
        insert += ')';
        if (sqlite3_prepare_v2(target, insert.constData(), -1, &write, nullptr) != SQLITE_OK)
            failed(target, insert.constData());
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            if (sqlite3_step(write) != SQLITE_DONE)
                failed(target, insert.constData());
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    });
    eachRow(source, "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL",
            [&](const char* sql) { exec(target, sql); });
    exec(target, "COMMIT");
    sqlite3_close(source);
    sqlite3_close(target);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::hasArg(argc, argv, "--copy") && argc == 4)
        return copy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::hasArg(argc, argv, "--startup")) {
        QWidget empty;
        empty.resize(792, 573);
        empty.show();
        bench::exitWhenPainted(&empty);
    }
    if (bench::hasArg(argc, argv, "--idle")) {
        QWidget empty;
        empty.resize(792, 573);
        empty.show();
        bench::reportIdle(bench::argValue(argc, argv, "--idle", 10));
        return 0;
    }
    const QString lexicon = bench::argText(argc, argv, "--lookups");
    if (lexicon.isEmpty()) {
        std::fprintf(stderr, "usage: bench_floor --lookups LEXICON [--runs N] | --idle SECONDS | --startup | "
                             "--copy LEXICON OUTPUT\n");
        return 2;
    }
    bench::onlyCases(bench::argText(argc, argv, "--only"));
    return lookups(lexicon, bench::argValue(argc, argv, "--runs", 30));
}
