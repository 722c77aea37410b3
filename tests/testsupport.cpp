/*
 * Lets a test build a lexicon with the builder program, run the main window, feed text into its
 * boxes and read back what they show. The fixture lexicon is built before the window opens, and
 * closing all windows ends a test. Message boxes answered along the way gather in one list shared
 * by the whole process, which stays filled until a call empties it, so prompts from one step can
 * turn up in the next.
 */
#include "testsupport.h"

#include "core/ansi.h"
#include "core/mltt.h"
#include "forms/forms.h"
#include "listview/listview.h"
#include "lookup/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace testsupport {

// Runs the builder as a child process on a copy of the fixture in a temporary folder, which is
// removed on return. The result is -1 when the input file cannot be opened or the builder crashes.
int buildLexicon(const QString& fixture, const QString& outputPath, QString* errors)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("lexicon.txt");
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(fixture.toUtf8());
    // Closing flushes the text to disk, so the builder reads all of it.
    f.close();
    QProcess p;
    p.start(QStringLiteral(VOCARA_MKLEXICON), {input, outputPath});
    p.waitForFinished(120000);
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A failed check returns from this function only: the test is marked as failed, but the caller
// runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

namespace {
QList<ShownMessage>& record()
{
    static QList<ShownMessage> shown;
    return shown;
}
} // namespace

void answerMessageBoxes()
{
    forms::setMessageBoxAnswerer([](QMessageBox* box) {
        // Recorded before the click, because the click closes the box. Any icon but Information
        // goes down as None, a warning included.
        record().append({box->text(), box->windowTitle(),
                         box->icon() == QMessageBox::Information ? forms::MsgIcon::Information : forms::MsgIcon::None});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(QMessageBox::Ok);
    });
}

QStringList takeMessages()
{
    QStringList prompts;
    for (const auto& m : record())
        prompts << m.prompt;
    record().clear();
    return prompts;
}

const QList<ShownMessage>& shownMessages()
{
    // This is the live list, not a copy: later boxes appear in it, and clearing empties it under
    // the caller.
    return record();
}

void clearShownMessages()
{
    record().clear();
}

QString buildFixtureLexicon()
{
    QFile f(QStringLiteral(VOCARA_SOURCE_DIR "/tests/fixtures/lexicon.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no fixture");
    QString errors;
    const int rc = buildLexicon(QString::fromUtf8(f.readAll()), programFolder() + "/ver3.dll", &errors);
    return rc == 0 ? QString() : QStringLiteral("builder exit %1: %2").arg(rc).arg(errors);
}

lookup::Form1* openMainWindow()
{
    forms::initialise();
    answerMessageBoxes();
    auto* main = forms::Show<lookup::Form1>();
    // Gives the window up to 100 turns of event handling to become active; it is returned even if
    // it never does.
    for (int i = 0; i < 100 && QApplication::activeWindow() != main; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return main;
}

void closeAllWindows()
{
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
    // Deferred deletes run before the record is cleared, so boxes raised while the windows close
    // are forgotten too.
    settle();
    forms::setMousePointer(0);
    clearShownMessages();
}

QString codes(std::initializer_list<int> list)
{
    QString text;
    for (int c : list)
        text += ansi::chr(c);
    return text;
}

QString ml(const QString& unicode)
{
    return mltt::fromUnicode(unicode);
}

QString hex(const QString& text)
{
    QStringList parts;
    // Numbers are not padded: "A" and a line feed give "41 a".
    for (QChar c : text)
        parts << QString::number(ansi::code(c).value_or(c.unicode()), 16);
    return parts.join(QLatin1Char(' '));
}

QStringList characters(const QString& text)
{
    QStringList list;
    for (QChar c : text)
        list << QString(c);
    return list;
}

QStringList sampleMalayalam()
{
    QFile file(QStringLiteral(VOCARA_SOURCE_DIR "/data/lexicon.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 3 && (fields[0] == QLatin1String("M") || fields[0] == QLatin1String("P"))
            && fields[2] != QLatin1String("\\N"))
            texts << fields[2];
    }
    return texts;
}

QStringList column(listview::ListView* list, int column)
{
    QStringList out;
    auto items = list->ListItems();
    // Items count from 1, so the last one is at Count() itself.
    for (int i = 1; i <= items.Count(); ++i)
        out << (column == 0 ? items(i).Text() : items(i).ListSubItems().Text(column));
    return out;
}

void enterText(QLineEdit* box, Arrival how, const QString& text)
{
    switch (how) {
    case Arrival::Key: {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
        break;
    }
    case Arrival::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    case Arrival::Paste:
        // Replaces what the clipboard held, and the text stays there afterwards.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Arrival::Drop: {
        QMimeData data;
        data.setText(text);
        // A drop reaches only the widget that took the drag when it entered.
        const QPoint end(box->width() - 2, box->height() / 2);
        // Both events carry the same data object, which must outlive them; sendEvent returns only
        // after the box has handled each.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        break;
    }
    }
}

QStringList missingGlyphs(const QLineEdit* box)
{
    const QString text = box->text();
    const QFontMetrics metrics(box->font());
    // The whole text is laid out at once, because a character's glyph can depend on its
    // neighbours.
    QTextLayout layout(text, box->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList missing;
    for (int i = 0; i < text.size(); ++i) {
        bool shown = metrics.inFontUcs4(text[i].unicode());
        // One bad run is enough to fail a character; one with no run at all is judged by the font
        // metrics alone.
        for (const QGlyphRun& run : layout.glyphRuns(i, 1))
            shown = shown && run.rawFont().familyName() == box->font().family() && !run.glyphIndexes().contains(0);
        if (!shown)
            missing << hex(text.mid(i, 1));
    }
    return missing;
}

bool focused(const QWidget* w)
{
    return QApplication::focusWidget() == w;
}

void settle()
{
    // Handling events can post further events and deletes, hence several rounds. Deferred deletes
    // are sent explicitly because processEvents alone can leave them waiting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace testsupport
