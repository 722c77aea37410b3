// Times the main window's lookups on a large lexicon, from the key press through the real
// handlers to the window painted again, on the words bench_floor looks up.
//
//   bench_lookup [--runs N] [--only TEXT]   the lookups (those whose name holds TEXT)
//   bench_lookup --idle SECONDS             the main window left alone, its movie playing: through its
//                                           first pass, then for SECONDS
//   bench_lookup --startup                  starts the program; exits once its window is painted
//
// Reads ver3.dll beside the executable, as the program does. Runs offscreen unless QT_QPA_PLATFORM
// says otherwise.
#include "benchsupport.h"

#include "core/codec.h"
#include "core/lexicon.h"
#include "core/storetext.h"
#include "forms/forms.h"
#include "listview/listview.h"
#include "lookup/form1.h"
#include "lookup/startup.h"
#include "movie/movie.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdio>

namespace {

lookup::Form1* window = nullptr;

QString display(const QByteArray& stored, const char* mode)
{
    return codec::DecodeWord(ado::fromStoreText(stored.constData(), int(stored.size())), QString::fromLatin1(mode));
}

void answerEveryBox()
{
    forms::setMessageBoxAnswerer([](QMessageBox* box) {
        std::fprintf(stderr, "warning: message box \"%s\"\n", box->text().toUtf8().constData());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(QMessageBox::Ok);
    });
}

void lookups(int runs)
{
    // The floor has no movie; a frame falling due would only blur the figures.
    window->ShockwaveFlash1->Stop();
    sqlite3* db = window->LexiconConnection.handle();
    const auto headwords = bench::spreadRows(db, "engllish", "ENG2", bench::Picks);
    const auto words = bench::spreadRows(db, "MALAYALAMs", "MAL2", bench::Picks);
    auto headword = [&](int i) { return headwords[size_t(i) % headwords.size()]; };
    auto word = [&](int i) { return display(words[size_t(i) % words.size()].stored, "M"); };
    auto type = [&](const QString& english) {
        forms::setFocus(window->Text1);
        window->Text1->setText(english);
    };
    auto typed = [&](int) {
        bench::pressEnter(window->Text1);
        return window->ListView2->ListItems().Count();
    };
    auto searchMalayalam = [&](int i) {
        forms::setFocus(window->Text1);
        window->Text2->setText(word(i));
        forms::setFocus(window->Text2);
    };

    QString largest; // found on first use: it reads the whole table
    bench::timeCase(
        bench::LargestPrefix, runs,
        [&](int) {
            if (largest.isEmpty())
                largest = display(bench::largestFirstLetter(db), "E");
            type(largest);
        },
        typed);
    bench::timeCase(
        bench::ThreeLetters, runs, [&](int i) { type(display(bench::storedPrefix(headword(i).stored, 3), "E")); },
        typed);
    bench::timeCase(
        bench::Meanings, runs,
        [&](int i) {
            type(display(headword(i).stored, "E"));
            bench::pressEnter(window->Text1);
        },
        [&](int) {
            bench::pressEnter(window->ListView2);
            return window->ListView1->ListItems().Count();
        });
    bench::timeCase(bench::MalayalamSearch, runs, searchMalayalam, [&](int) {
        bench::pressEnter(window->Text2);
        return window->ListView1->ListItems().Count();
    });
    bench::timeCase(
        bench::ReverseLookup, runs,
        [&](int i) {
            searchMalayalam(i);
            bench::pressEnter(window->Text2);
        },
        [&](int) {
            bench::pressEnter(window->ListView1);
            return window->ListView2->ListItems().Count();
        });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    answerEveryBox();
    if (bench::hasArg(argc, argv, "--startup")) {
        lookup::startProgram();
        bench::exitWhenPainted(forms::Find<lookup::Form1>());
    }

    const QString lexicon = QCoreApplication::applicationDirPath() + QLatin1Char('/') + lexicon::LexiconFileName;
    if (!QFileInfo::exists(lexicon)) {
        std::fprintf(stderr, "%s is missing: bench/run.py puts a lexicon there\n", lexicon.toUtf8().constData());
        return 1;
    }
    lookup::startProgram();
    window = forms::Find<lookup::Form1>();
    if (!window || !window->lexiconFault.isEmpty()) {
        std::fprintf(stderr, "the lexicon did not open\n");
        return 1;
    }
    for (int i = 0; i < 200 && QApplication::activeWindow() != window; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    bench::settle();

    if (bench::hasArg(argc, argv, "--idle")) {
        // The movie's first pass decodes every frame; after it, the movie plays from what it kept.
        bool wrapped = false;
        QObject::connect(window->ShockwaveFlash1, &movie::ShockwaveFlash::frameChanged,
                         [&](int frame) { wrapped = wrapped || frame == 0; });
        bench::reportLoad("idle-first-pass", [&] { return wrapped; });
        bench::reportIdle(bench::argValue(argc, argv, "--idle", 10));
    } else {
        bench::onlyCases(bench::argText(argc, argv, "--only"));
        lookups(bench::argValue(argc, argv, "--runs", 30));
    }
    std::fflush(stdout);
    ::_exit(0); // the window's own end is not what is measured
}
