#pragma once
// Helpers shared by the test executables.
#include "forms/forms.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <initializer_list>

class QLineEdit;

namespace lookup {
class Form1;
}
namespace listview {
class ListView;
}

namespace testsupport {

// Builds the shared fixture tests/fixtures/lexicon.txt into ver3.dll beside the test executable,
// where the main window looks for it. Returns the builder's messages when it fails.
QString buildFixtureLexicon();

// Starts the program's main window as the program does, every message box answered with OK.
lookup::Form1* openMainWindow();
// Unloads every window and lets the deferred deletes run.
void closeAllWindows();

// A text of one-byte codes, each as the character the code page gives it.
QString codes(std::initializer_list<int> list);

// The program text (ML-TT codes) of a word in Unicode Malayalam.
QString ml(const QString& unicode);

// A text's characters as hexadecimal numbers, for messages that show codes: each character's
// one-byte code, or its Unicode number when it has none.
QString hex(const QString& text);

// A text's characters, one by one, as a keyboard layout sends them.
QStringList characters(const QString& text);

// The Malayalam texts of the bundled sample lexicon, its meanings and pronunciations, as written
// there (Unicode).
QStringList sampleMalayalam();

// Builds a lexicon from fixture text (the builder's input format) with our own builder.
// Returns the builder's exit code; its messages go to `errors` when given.
int buildLexicon(const QString& fixture, const QString& outputPath, QString* errors = nullptr);

// Writes `bytes` to `path`, in place of what it held.
void writeFile(const QString& path, const QByteArray& bytes);

// The folder of the running test executable, where the program looks for its files.
QString programFolder();

// A message box as the user saw it.
struct ShownMessage {
    QString prompt;
    QString title;
    forms::MsgIcon icon;
};
// From now on every message box is answered with OK as soon as it opens, and recorded.
void answerMessageBoxes();
// The boxes recorded since the record was last emptied.
const QList<ShownMessage>& shownMessages();
void clearShownMessages();
// The prompts of the boxes recorded since the last call, and forgets them.
QStringList takeMessages();

// The control named `name` in `window`; with `index`, the element of that control array.
template <class W = QWidget>
W* control(QWidget* window, const QString& name, int index = -1)
{
    for (W* w : window->findChildren<W*>(name))
        if (index < 0 || w->property("index").toInt() == index)
            return w;
    return nullptr;
}

// The texts of one column of a result list, item by item: column 0 is the items' own text,
// 1 their first sub-item.
QStringList column(listview::ListView* list, int column);

// How text reaches a box: on a key that carries it (as a keyboard layout sends a Malayalam
// character, with no key code), as an input method's commit, pasted from the clipboard with Ctrl+V,
// or dropped at the end of the box.
enum class Arrival { Key, Commit, Paste, Drop };
void enterText(QLineEdit* box, Arrival how, const QString& text);
// Each way, with a name for a test row.
struct NamedArrival {
    Arrival how;
    const char* name;
};
inline constexpr NamedArrival arrivals[] = {{Arrival::Key, "key"},
                                            {Arrival::Commit, "commit"},
                                            {Arrival::Paste, "paste"},
                                            {Arrival::Drop, "drop"}};

// The characters of a box's text, as hex() gives them, that do not show as a glyph of the box's own
// font: missing from the font, drawn as the missing-glyph box, or drawn from another font.
QStringList missingGlyphs(const QLineEdit* box);

// Whether `w` holds the keyboard focus.
bool focused(const QWidget* w);

// Processes pending events (deferred deletes included).
void settle();

} // namespace testsupport
