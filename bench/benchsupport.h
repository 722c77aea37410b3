#pragma once
// What the benchmark's two programs share: the cases, the words they look up, the clock that stops
// once the window has painted again, idle load and start-up, and the lines they print for
// bench/run.py.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;
struct sqlite3;

namespace bench {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start);

struct Sample {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double quantile(double q) const;
    double median() const { return quantile(0.5); }
};

// The lookups timed, by the names both programs print.
inline const char* const LargestPrefix = "1-letter prefix";
inline const char* const ThreeLetters = "3-letter prefix";
inline const char* const Meanings = "meanings of a headword";
inline const char* const MalayalamSearch = "Malayalam search";
inline const char* const ReverseLookup = "reverse lookup";

// A row of the lexicon: its entry code and its word as the store holds it (UTF-8).
struct Pick {
    long long code;
    QByteArray stored;
};
// `count` rows spread evenly over `table`, so common values come up as often as they are common.
std::vector<Pick> spreadRows(sqlite3* db, const char* table, const char* wordColumn, int count);
// The stored first character that the most headwords share.
QByteArray largestFirstLetter(sqlite3* db);
// The first `characters` characters of a stored word.
QByteArray storedPrefix(const QByteArray& stored, int characters);
// How many different words each case cycles through.
constexpr int Picks = 30;

// Sends Enter to `w` as the keyboard would.
void pressEnter(QWidget* w);
// Delivers posted events, due timers, layouts and paints until the program has nothing left to
// do: the window on screen is then up to date.
void settle();
// Paint events delivered since the program started.
long long paints();

// Runs only the cases whose name holds this text (--only), e.g. to profile one of them.
void onlyCases(const QString& text);

// One timed case: `setup(i)` untimed, then Enter through `act(i)`, which returns the rows listed;
// the clock stops once the window has settled. Prints "case<TAB>name<TAB>rows<TAB>median ms<TAB>
// paints" after 3 untimed rounds and `runs` timed ones.
void timeCase(const char* name, int runs, const std::function<void(int)>& setup, const std::function<int(int)>& act);

// With the window up, the share of one core the program takes while its event loop runs on its own,
// from now until `done` says so (asked ten times a second); prints "<what><TAB>percent".
void reportLoad(const char* what, const std::function<bool()>& done);
// The same for `seconds`, a second after the window settled: "idle<TAB>percent".
void reportIdle(double seconds);

// Start-up mode: once `w` is shown and painted, the process leaves at once.
[[noreturn]] void exitWhenPainted(QWidget* w);

int argValue(int argc, char** argv, const char* name, int fallback);
QString argText(int argc, char** argv, const char* name);
bool hasArg(int argc, char** argv, const char* name);

} // namespace bench
