// The product details window on catalogues built with our own builder: its opening, the category
// choice, the product search, leaving it, every failure of the store and the password, and the
// builder itself.
#include "catalogue/dialog.h"
#include "catalogue/settings.h"
#include "core/storetext.h"
#include "forms/forms.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <optional>

using catalogue::Dialog;

namespace {

// Every character that a connection text or an INI file treats specially.
const QString Password = QStringLiteral("Cat;alo}gue{ pa,ss=\"42\"");
// Like Password, it holds a semicolon and a closing brace. The part before the brace,
// "Wrong;pass", is what notices() looks for, so a password cut off at the brace is found as well
// as a whole one.
const QString WrongPassword = QStringLiteral("Wrong;pass}word");

QString builder()
{
    // Tools land at the top of the build folder; tests run two folders below it.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../vocara-mkcatalogue");
}

// Runs the builder on `input`; returns its exit code, its messages in `errors`.
int build(const QString& input, const QString& output, const QString& password, QString* errors = nullptr)
{
    // The folder and the input file in it go when this function returns, so the builder has to be
    // finished by then.
    QTemporaryDir dir;
    QFile f(dir.filePath("catalogue.txt"));
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(input.toUtf8());
    // Closing writes out what is still buffered; the builder is another process and sees just what
    // has reached the file.
    f.close();
    QProcess p;
    p.start(builder(), {f.fileName(), output});
    // The password goes through standard input, ended by a line break, and not among the
    // arguments, where a process list would show it.
    p.write((password + QLatin1Char('\n')).toUtf8());
    // Gives the builder the end of its input, so a read to the end does not wait for more.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    QString messages = QString::fromUtf8(p.readAllStandardError());
    // The path of the input differs in each run. With INPUT in its place the messages can be
    // compared as fixed text.
    if (errors)
        *errors = messages.replace(f.fileName(), QStringLiteral("INPUT"));
    // A crash gives -1, as does an input file that could not be written above. Callers compare
    // with 0 or 1, so either one fails the test.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Where the window looks for its store. Despite the ending it is an SQLite database: writeStore()
// makes one by hand and the builder makes one from text.
QString catalogueFile()
{
    return testsupport::programFolder() + QStringLiteral("/GLOSEN.dll");
}

// Writes the settings file as a user would, by hand, readable by its owner alone unless told.
void writeSettings(const QByteArray& text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    // A failing QVERIFY in a helper marks the test as failed but returns from the helper alone;
    // the test function that called it runs on.
    QFile f(catalogue::settingsFile());
    // The settings live below a temporary folder that starts out empty, so the folders on the way
    // to the file may have to be made first.
    QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // Set after each write, because the file may be there already with the permissions of an
    // earlier call, and opening it for writing leaves those as they are.
    QVERIFY(f.setPermissions(permissions));
}

// Nothing for no entry at all.
void setPassword(const std::optional<QString>& password)
{
    // The password is written raw, with its quotes, comma and semicolon unescaped, since
    // cataloguePassword() is expected to read an entry as it stands. An empty string still writes
    // the entry "password=", which is a different case from no entry.
    writeSettings(password ? "[catalogue]\npassword=" + password->toUtf8() + "\n" : QByteArray("[catalogue]\n"));
}

// A store shaped by hand, for the shapes our builder never writes.
void writeStore(const QString& path, const QString& password, const QStringList& statements)
{
    // init() has already put the shop catalogue at this path. Without removing it the statements
    // would run against a store that has its own tables.
    QFile::remove(path);
    sqlite3* db = nullptr;
    QCOMPARE(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    const QByteArray key = password.toUtf8();
    // The key has to be set before the first statement, so that every page is written encrypted.
    // Setting it on a new file checks nothing; the statements below are the first to touch the
    // file.
    QCOMPARE(sqlite3_key(db, key.constData(), int(key.size())), SQLITE_OK);
    for (const QString& sql : statements) {
        const std::string text = ado::toStoreText(sql).value();
        // One string may hold several statements, as the create and insert in failures() do;
        // sqlite3_exec runs them in turn and stops at the first that fails.
        QVERIFY2(sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    }
    sqlite3_close(db);
}

QStringList items(listview::ListView* list)
{
    QStringList out;
    // ListItems counts from 1, unlike the model and the combo box rows, hence the loop from 1 up
    // to and including Count().
    auto all = list->ListItems();
    for (int i = 1; i <= all.Count(); ++i)
        out << all(i).Text();
    return out;
}

QStringList rows(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Types `text` into `w` key by key, each key carrying its own character.
void type(QWidget* w, const QString& text)
{
    // The key code is the same for a small letter and its capital: both "a" and "A" give Key_A.
    // The text passed beside it is what tells them apart, and it lets letters beyond ASCII through
    // too.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

QPoint centreOf(QComboBox* box, QStyle::SubControl part)
{
    // The style is asked where the part lies, so the click hits the button or the text field
    // whichever style the tests run under.
    QStyleOptionComboBox option;
    option.initFrom(box);
    // All parts are declared present, so that the style lays the box out with both its button and
    // its text field.
    option.subControls = QStyle::SC_All;
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, part, box).center();
}

// Opens the category box's list by its button and clicks the row at `row`.
void chooseFromList(QComboBox* box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, centreOf(box, QStyle::SC_ComboBoxArrow));
    QAbstractItemView* list = box->view();
    QVERIFY(list->isVisible());
    // A release soon after the opening press is taken for the end of that press.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // An item view takes mouse events on its viewport, and visualRect() answers in viewport
    // coordinates. Rows count from 0 here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    // The list may close a little after the click, so this polls instead of checking once.
    QTRY_VERIFY(!list->isVisible());
}

// The products of category 3 in the order the window should show them: the leading blank sorts
// first, and case is ignored, so "bun roll" stands between BREAD and "BUNS 6". By character code
// it would come after the last WAFER. There are 37 names, enough to make the list scroll.
const QStringList BakeryItems = [] {
    QStringList list{" BERRY MIX", "APPLE PIE", "APPLE TART", "APRICOT CAKE", "BREAD", "bun roll", "BUNS 6"};
    // Two digits with a leading zero keep the order of names equal to that of numbers; without it
    // "WAFER 10" would sort before "WAFER 2".
    for (int i = 1; i <= 30; ++i)
        list << QStringLiteral("WAFER %1").arg(i, 2, 10, QLatin1Char('0'));
    return list;
}();

QString fixture()
{
    // Neither in the order of their names nor of their codes.
    QString text = QStringLiteral("# the shop\n"
                                  "C\t3\tBakery\n"
                                  "C\t1\tFruit\n"
                                  "C\t2\tHardware\n"
                                  "C\t4\tEmpty shelf\n"
                                  "C\t5\tdairy\n"
                                  "\n"
                                  "I\t1\tPEAR\nI\t1\tAPPLE\nI\t1\tMANGO\n"
                                  "I\t2\tNAILS\nI\t5\tMILK\nI\t0\tORPHAN\nI\t30\tSTRAY\n");
    // The bakery products go in backwards, so a window that lists rows in the order they were
    // stored cannot pass for one that sorts them.
    for (int i = BakeryItems.size() - 1; i >= 0; --i)
        text += QStringLiteral("I\t3\t%1\n").arg(BakeryItems[i]);
    return text;
}

} // namespace

// QtTest runs init() and cleanup() around every test function and each of its data rows. Each
// therefore starts with a fresh copy of the shop catalogue, the right password in the settings and
// no recorded notices, and may spoil all three.
class TestCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString shop; // the fixture catalogue, copied into place for each test

    // Shows the window and returns it, or null if it did not stay open, as when loading fails.
    // Tests of failures rely on the null.
    Dialog* open()
    {
        auto* d = forms::Show<Dialog>();
        // Show's result is just compared here, not followed: a window that gave up while loading
        // may be gone already. The lambda is needed because QVERIFY expands to a plain return,
        // which a function with a result does not allow.
        if (forms::Find<Dialog>() == d)
            [&] { QVERIFY(QTest::qWaitForWindowActive(d)); }();
        testsupport::settle();
        // Looked up once more, since the window may have closed while the pending events ran.
        return forms::Find<Dialog>();
    }

    // Replaces the shop catalogue that init() put in place with one built from `input`. It uses
    // the same password, so the settings still fit it.
    void install(const QString& input)
    {
        QString errors;
        QFile::remove(catalogueFile());
        QCOMPARE(build(input, catalogueFile(), Password, &errors), 0);
    }

    // The notices shown since the last call, each checked for its form and for the passwords.
    QStringList notices()
    {
        QStringList prompts;
        for (const auto& m : testsupport::shownMessages()) {
            // QCOMPARE and QVERIFY return without a value, which this function cannot do. A
            // failure leaves the lambda, marks the test as failed, and the loop goes on to the
            // next notice.
            [&] {
                QCOMPARE(m.title, QString("Vocara"));
                QCOMPARE(m.icon, forms::MsgIcon::Information);
                QVERIFY2(!m.prompt.contains(Password) && !m.prompt.contains(WrongPassword), qPrintable(m.prompt));
                // Catches a password that was cut short, for instance at its closing brace, where
                // the whole text would no longer be found.
                QVERIFY(!m.prompt.contains("Cat;alo") && !m.prompt.contains("Wrong;pass"));
            }();
            prompts << m.prompt;
        }
        // Each call empties the record, so a second call reports just what came after the first.
        // Tests that look at the notices more than once keep the returned list.
        testsupport::clearShownMessages();
        return prompts;
    }

private slots:
    void initTestCase()
    {
        // Settings of this run's own: neither the real user's nor those of another run at the same time.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        // Makes sure the variable took effect before anything is written. If initTestCase() fails,
        // no test function runs, so the tests cannot overwrite a real user's settings.
        QCOMPARE(catalogue::settingsFile(), dir.filePath("config/Veltrana/Vocara.ini"));
        forms::initialise();
        testsupport::answerMessageBoxes();
        QVERIFY2(QFile::exists(builder()), "build the vocara-mkcatalogue target first");
        shop = dir.filePath("shop.dll");
        QString errors;
        // Built once for the whole run; init() copies the result, which is far quicker than
        // starting the builder for each data row.
        QCOMPARE(build(fixture(), shop, Password, &errors), 0);
        // A successful build has to be silent as well as return 0.
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    void init()
    {
        // QFile::copy() refuses to replace an existing file, so a leftover has to go first.
        QFile::remove(catalogueFile());
        QVERIFY(QFile::copy(shop, catalogueFile()));
        setPassword(Password);
        testsupport::clearShownMessages();
    }

    void cleanup()
    {
        // Windows go before the file, because an open window holds a connection to it.
        testsupport::closeAllWindows();
        QFile::remove(catalogueFile());
    }

    void cleanupTestCase() { QFile::remove(catalogue::settingsFile()); }

    // ---- opening ------------------------------------------------------------------------------
    void opensOnTheFirstCategoryWithItsProductsInNameOrder()
    {
        Dialog* d = open();
        QVERIFY(d);
        QCOMPARE(notices(), QStringList());
        QCOMPARE(forms::mousePointer(), 0);
        QVERIFY(testsupport::focused(d->DataCombo1));

        // Names order regardless of the case of their letters.
        QCOMPARE(rows(d->DataCombo1), QStringList({"Bakery", "dairy", "Empty shelf", "Fruit", "Hardware"}));
        QCOMPARE(d->DataCombo1->Text(), QString("Bakery"));
        // The bound text is the category's code as text. Bakery comes first by name although its
        // code is 3, so neither the lowest code nor the row number would pass here.
        QCOMPARE(d->DataCombo1->BoundText(), QString("3"));
        QCOMPARE(items(d->ListView1), BakeryItems);
        QVERIFY(d->Text1->text().isEmpty());

        QVERIFY(d->CatalogueConnection.isOpen());
        QCOMPARE(d->CategoryRecordset.State(), int(ado::adStateOpen));
        // All five categories count, the one without products included.
        QCOMPARE(d->CategoryRecordset.RecordCount(), 5);
        QCOMPARE(d->ItemRecordset.State(), int(ado::adStateOpen));
        // The recordset holds the chosen category alone: 37 rows of the 44 products in the store.
        QCOMPARE(d->ItemRecordset.RecordCount(), int(BakeryItems.size()));
    }

    void theWindow()
    {
        Dialog* d = open();
        QVERIFY(d);
        QCOMPARE(d->objectName(), QString("Dialog"));
        QCOMPARE(d->windowTitle(), QString("Product Details"));
        QCOMPARE(d->size(), QSize(340, 434));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        const Qt::WindowFlags flags = d->windowFlags();
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // not in the taskbar
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // geometry() leaves out the frame, so the title bar shifts the inner area off the exact
        // centre, chiefly downwards. The height is given the wider margin.
        QVERIFY(qAbs(d->geometry().center().x() - screen.center().x()) <= 20);
        QVERIFY(qAbs(d->geometry().center().y() - screen.center().y()) <= 40);
        // The icon is a resource that a build may lack; the window is held to it just when it is
        // there.
        if (QFile::exists(":/dialog/icon.png"))
            QVERIFY(!d->windowIcon().isNull());

        QCOMPARE(d->Label2->text(), QString("Select Category"));
        QCOMPARE(d->Label1->text(), QString("Search for Product"));
        // The casts give the braced list one element type, which the loop needs to deduce it.
        for (QWidget* w : {(QWidget*)d->Label2, (QWidget*)d->Label1, (QWidget*)d->DataCombo1, (QWidget*)d->ListView1})
            QVERIFY2(w->font().bold() && w->font().pointSizeF() == 8.25, qPrintable(w->objectName()));
        QVERIFY(!d->Text1->font().bold());
        QCOMPARE(d->Text1->font().pointSizeF(), 8.25);
        QCOMPARE(d->ListView1->palette().color(QPalette::Base), QColor(179, 179, 255));
        QCOMPARE(d->ListView1->model()->columnCount(), 1);
        QCOMPARE(d->ListView1->model()->headerData(0, Qt::Horizontal).toString(), QString("Product"));
        QCOMPARE(d->ListView1->columnWidth(0), 333);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("Label2") << "Label2" << QRect(16, 8, 113, 17);
        QTest::newRow("DataCombo1") << "DataCombo1" << QRect(144, 8, 169, 21);
        QTest::newRow("Label1") << "Label1" << QRect(16, 40, 113, 17);
        QTest::newRow("Text1") << "Text1" << QRect(144, 40, 169, 21);
        // The list spans the whole width of 340 and ends at 80 + 353 = 433, one pixel above the
        // window's bottom edge at 434.
        QTest::newRow("ListView1") << "ListView1" << QRect(0, 80, 340, 353);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        Dialog* d = open();
        QVERIFY(d);
        // The control is looked up by the name in the data row, so those names must match the ones
        // the window gives its controls.
        QWidget* w = testsupport::control(d, name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), pixels);
    }

    void tabOrder()
    {
        Dialog* d = open();
        QVERIFY(d);
        for (QWidget* next : {(QWidget*)d->Text1, (QWidget*)d->ListView1, (QWidget*)d->DataCombo1}) {
            // The key goes to whatever has the focus now, so each step starts where the last one
            // ended. The window opens with the focus on the category box, and three steps lead
            // round to it again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // ---- category choice ----------------------------------------------------------------------
    void choosingACategoryListsItsProducts()
    {
        Dialog* d = open();
        QVERIFY(d);
        // Rows count from 0 in name order: Bakery 0, dairy 1, Empty shelf 2, Fruit 3.
        chooseFromList(d->DataCombo1, 3);
        QCOMPARE(d->DataCombo1->Text(), QString("Fruit"));
        QCOMPARE(d->DataCombo1->BoundText(), QString("1"));
        QCOMPARE(items(d->ListView1), QStringList({"APPLE", "MANGO", "PEAR"}));
        QVERIFY(testsupport::focused(d->DataCombo1));

        // A category without products empties the list, without a word.
        QTest::keyClick(d->DataCombo1, Qt::Key_Up);
        // One row up from Fruit, by key this time: the products have to follow a choice made
        // without the mouse too.
        QCOMPARE(d->DataCombo1->Text(), QString("Empty shelf"));
        QCOMPARE(items(d->ListView1), QStringList());
        QCOMPARE(notices(), QStringList());
    }

    void openingTheListOrClickingItsTextListsTheProductsAgain_data()
    {
        QTest::addColumn<int>("part");
        QTest::newRow("button") << int(QStyle::SC_ComboBoxArrow);
        QTest::newRow("text") << int(QStyle::SC_ComboBoxEditField);
    }

    void openingTheListOrClickingItsTextListsTheProductsAgain()
    {
        QFETCH(int, part);
        Dialog* d = open();
        QVERIFY(d);
        // Emptied behind the window's back, so that a refill can be seen although the category
        // stays the same.
        d->ListView1->ListItems().Clear();
        QTest::mouseClick(d->DataCombo1, Qt::LeftButton, {}, centreOf(d->DataCombo1, QStyle::SubControl(part)));
        QCOMPARE(items(d->ListView1), BakeryItems);
        // Esc closes the opened list without choosing, so Bakery must still stand in the box
        // afterwards.
        QTest::keyClick(d->DataCombo1->view(), Qt::Key_Escape);
        QTRY_VERIFY(!d->DataCombo1->view()->isVisible());
        QCOMPARE(d->DataCombo1->Text(), QString("Bakery"));
    }

    // ---- product search -----------------------------------------------------------------------
    void typedLettersShowInUpperCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "apple Pie"
                                 << "APPLE PIE";
        QTest::newRow("digits and punctuation pass") << "b-12, x/y"
                                                     << "B-12, X/Y";
        QTest::newRow("letters of the code page") << QString::fromUtf8("éàñ") << QString::fromUtf8("ÉÀÑ");
        // Both are typed as small letters whose capitals lie beyond the Latin-1 range, so a
        // conversion limited to that range would fail here.
        QTest::newRow("a capital outside Latin-1") << QString::fromUtf8("ÿš") << QString::fromUtf8("ŸŠ");
        // The capital of ß is the two letters SS, and that of µ is the Greek capital Mu. Both
        // letters have to stay as typed.
        QTest::newRow("no one-character capital") << QString::fromUtf8("ßµ") << QString::fromUtf8("ßµ");
    }

    void typedLettersShowInUpperCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Dialog* d = open();
        QVERIFY(d);
        forms::setFocus(d->Text1);
        type(d->Text1, typed);
        QCOMPARE(d->Text1->text(), shown);
    }

    void onlyTypedTextIsUpperCased()
    {
        Dialog* d = open();
        QVERIFY(d);
        forms::setFocus(d->Text1);
        QApplication::clipboard()->setText("bun roll");
        QTest::keyClick(d->Text1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d->Text1->text(), QString("bun roll"));
        // A key that adds no letter must not convert what is already there: the pasted small
        // letters stay small after the deletion.
        QTest::keyClick(d->Text1, Qt::Key_Backspace);
        QCOMPARE(d->Text1->text(), QString("bun rol"));
    }

    void productSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed"); // or pasted, keeping its case
        QTest::addColumn<QStringList>("matches");
        const QStringList apples{"APPLE PIE", "APPLE TART"};
        QTest::newRow("a beginning") << "app" << true << apples;
        // The blanks at both ends are dropped and the typed letters become AP, which begins three
        // of the names.
        QTest::newRow("blanks around are ignored")
            << "  ap  " << true << QStringList{"APPLE PIE", "APPLE TART", "APRICOT CAKE"};
        QTest::newRow("a blank within counts") << "apple t" << true << QStringList{"APPLE TART"};
        QTest::newRow("without the blank") << "appletart" << true << QStringList{};
        QTest::newRow("longer than the name") << "apple tart extra" << true << QStringList{};
        QTest::newRow("a whole name") << "bread" << true << QStringList{"BREAD"};
        // Typing "bun" gives BUN, and the comparison respects case, so "bun roll" is passed over.
        // The next row pastes the same letters and finds the opposite one.
        QTest::newRow("typed letters never find small letters") << "bun" << true << QStringList{"BUNS 6"};
        QTest::newRow("case counts") << "bun" << false << QStringList{"bun roll"};
        // Blanks are trimmed from the search text but not from the product name, so BERRY does not
        // begin " BERRY MIX".
        QTest::newRow("the name's own leading blank counts") << " berry" << true << QStringList{};
        QTest::newRow("empty: every product") << "" << true << BakeryItems;
        QTest::newRow("blanks only: every product") << "   " << true << BakeryItems;
        // The other numbers are padded, as in "WAFER 03", so just the last of the 37 rows matches,
        // and the list has to scroll to show it.
        QTest::newRow("near the end") << "wafer 3" << true << QStringList{"WAFER 30"};
    }

    void productSearch()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QStringList, matches);
        Dialog* d = open();
        QVERIFY(d);
        listview::ListView* list = d->ListView1;
        forms::setFocus(d->Text1);
        if (typed) {
            type(d->Text1, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(d->Text1, Qt::Key_V, Qt::ControlModifier);
        }
        QStringList selectedInTurn;
        // Connected after the typing, so that what is recorded comes from the Return key alone.
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [&](const QModelIndex& i) { selectedInTurn << list->model()->data(i).toString(); });

        QTest::keyClick(d->Text1, Qt::Key_Return);
        QVERIFY(d->Text1->text().isEmpty());
        QVERIFY(list->SelectedItem());
        // Without a match the search text is still cleared, but the focus and the selection stay
        // where they were, ready for another try.
        if (matches.isEmpty()) {
            QVERIFY(testsupport::focused(d->Text1));
            QCOMPARE(list->SelectedItem()->Text(), BakeryItems.first()); // as the fill left it
            QCOMPARE(selectedInTurn, QStringList());
            return;
        }
        QVERIFY(testsupport::focused(list));
        QCOMPARE(list->SelectedItem()->Text(), matches.last());
        // Each match in turn; the first item was already selected by the fill.
        QStringList expected = matches;
        // The signal comes only when the current item changes. An empty search matches all 37
        // names, yet the first is current already, so 36 changes are expected.
        if (expected.first() == BakeryItems.first())
            expected.removeFirst();
        QCOMPARE(selectedInTurn, expected);
        // Index() counts from 1 and model rows from 0. The row found has to lie wholly inside the
        // visible part of the list.
        const QRect row = list->visualRect(list->model()->index(list->SelectedItem()->Index() - 1, 0));
        QVERIFY2(row.top() >= 0 && row.bottom() < list->viewport()->height(), qPrintable(QString::number(row.top())));
    }

    void searchingAnEmptyList()
    {
        Dialog* d = open();
        QVERIFY(d);
        // Setting the code from the program is followed by a direct call of the click handler,
        // which stands in for a user's choice. Code 4 is the category without products.
        d->DataCombo1->setBoundText("4");
        d->DataCombo1_Click(datacombo::AreaList);
        QCOMPARE(d->ListView1->ListItems().Count(), 0);
        forms::setFocus(d->Text1);
        type(d->Text1, "a");
        QTest::keyClick(d->Text1, Qt::Key_Return);
        QVERIFY(d->Text1->text().isEmpty());
        // With no items there is no selection to keep, so this must be null, where the search
        // without a match above keeps the first item.
        QVERIFY(!d->ListView1->SelectedItem());
        QVERIFY(testsupport::focused(d->Text1));
    }

    // ---- leaving ------------------------------------------------------------------------------
    void escInTheListClosesTheWindowAndNowhereElse()
    {
        // A QPointer turns null by itself once the window is destroyed, which a plain pointer
        // could not show.
        QPointer<Dialog> d = open();
        QVERIFY(d);
        QTest::keyClick(d->DataCombo1, Qt::Key_Escape);
        forms::setFocus(d->Text1);
        QTest::keyClick(d->Text1, Qt::Key_Escape);
        testsupport::settle();
        QCOMPARE(forms::Find<Dialog>(), d.data());
        QVERIFY(d->isVisible());

        forms::setFocus(d->ListView1);
        QTest::keyClick(d->ListView1, Qt::Key_Escape);
        // The window has to be out of the program's reach right after the key press. Its object
        // may live on until the pending events have run, so that is checked after settle().
        QVERIFY(!forms::Find<Dialog>());
        testsupport::settle();
        QVERIFY(!d);

        // A later load starts afresh.
        Dialog* again = open();
        QVERIFY(again);
        QCOMPARE(again->DataCombo1->Text(), QString("Bakery"));
        QCOMPARE(items(again->ListView1), BakeryItems);
    }

    // ---- a catalogue without categories, and failures -----------------------------------------
    void aCatalogueWithoutCategoriesListsCategoryZero()
    {
        // With no C rows there is nothing to choose, and the window falls back to the products of
        // code 0. The product of code 7 must stay out.
        install("I\t0\tORPHAN B\nI\t0\tORPHAN A\nI\t7\tOTHER\n");
        Dialog* d = open();
        QVERIFY(d);
        QCOMPARE(notices(), QStringList());
        QCOMPARE(d->DataCombo1->count(), 0);
        // With no row to show, the box has its own name as text and no code bound to it.
        QCOMPARE(d->DataCombo1->Text(), QString("DataCombo1"));
        QCOMPARE(d->DataCombo1->BoundText(), QString());
        QCOMPARE(items(d->ListView1), QStringList({"ORPHAN A", "ORPHAN B"}));
    }

    // The `opens` column draws the line: if the categories cannot be read, the window does not
    // stay; if just the products or one category's code fail, it stays open with an empty list.
    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("notice");
        // For a window that opens: the products once the last category is chosen.
        QTest::addColumn<QStringList>("afterwards");
        QTest::newRow("no catalogue file") << "no file" << false << "does not exist" << QStringList();
        QTest::newRow("a wrong password") << "wrong password" << false << "password is wrong" << QStringList();
        QTest::newRow("not a database") << "garbage" << false << "cannot be opened" << QStringList();
        QTest::newRow("no category table")
            << "no categorymaster" << false << "no such table: categorymaster" << QStringList();
        QTest::newRow("no category name") << "no category" << false << "no such column: category" << QStringList();
        QTest::newRow("no category code") << "no categorycode" << false << "Categorycode" << QStringList();
        QTest::newRow("no product table") << "no ITEMMASTER" << true << "no such table: ITEMMASTER" << QStringList();
        QTest::newRow("no product name") << "no Itemname" << true << "ITEMNAME" << QStringList();
        QTest::newRow("a Null first code") << "null code" << true << "\"Aardvark\" has no code" << QStringList{"APPLE"};
        // The nameless product belongs to Fruit, which opens first, so that list stays empty. Nuts
        // is not affected and still shows ALMOND.
        QTest::newRow("a Null product name") << "null name" << true << "has no name" << QStringList{"ALMOND"};
    }

    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(QString, notice);
        QFETCH(QStringList, afterwards);
        const QString file = catalogueFile();
        const QString items2 = "create table ITEMMASTER (categorycode integer, Itemname text);"
                               "insert into ITEMMASTER values (1, 'APPLE');";
        const QString twoCategories = "create table categorymaster (categorycode integer, category text);"
                                      "insert into categorymaster values (1, 'Fruit'), (2, 'Nuts');";
        if (kind == "no file") {
            QFile::remove(file);
        } else if (kind == "wrong password") {
            setPassword(WrongPassword);
        } else if (kind == "garbage") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Long enough to be read as a database page, but no password turns it into one.
            f.write(QByteArray(4096, 'x'));
        } else if (kind == "no categorymaster") {
            writeStore(file, Password, {items2});
        } else if (kind == "no category") {
            writeStore(file, Password, {"create table categorymaster (categorycode integer);", items2});
        } else if (kind == "no categorycode") {
            writeStore(file, Password, {"create table categorymaster (code integer, category text);", items2});
        } else if (kind == "no ITEMMASTER") {
            writeStore(file, Password, {twoCategories});
        } else if (kind == "no Itemname") {
            writeStore(file, Password,
                       {twoCategories, "create table ITEMMASTER (categorycode integer, product text);"});
        } else if (kind == "null code") {
            // \N in a field stands for Null. Aardvark comes first by name, so it is the category
            // the window opens on. ORPHAN is there to show up if the Null were taken for code 0.
            install("C\t\\N\tAardvark\nC\t1\tFruit\nI\t1\tAPPLE\nI\t0\tORPHAN\n");
        } else if (kind == "null name") {
            install("C\t1\tFruit\nC\t2\tNuts\nI\t1\tAPPLE\nI\t1\t\\N\nI\t2\tALMOND\n");
        }

        Dialog* d = open();
        QCOMPARE(forms::mousePointer(), 0);
        const QStringList shown = notices();
        // One failure gives one notice, even if it passes through several steps of the loading.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(notice), qPrintable(shown.first()));
        QCOMPARE(bool(d), opens);
        if (!opens)
            return;
        QVERIFY(d->isVisible());
        // No partial list either: for the nameless product, APPLE from the same category must not
        // be left standing.
        QCOMPARE(items(d->ListView1), QStringList());
        // Still usable: another category can be chosen.
        forms::setFocus(d->DataCombo1);
        // End picks the last category in name order: Fruit after Aardvark, or Nuts after Fruit.
        QTest::keyClick(d->DataCombo1, Qt::Key_End);
        QCOMPARE(items(d->ListView1), afterwards);
        QCOMPARE(forms::mousePointer(), 0);
        // Where the product table itself is at fault, the second choice fails like the first and
        // has to say so again.
        if (afterwards.isEmpty())
            QCOMPARE(notices().size(), 1);
    }

    void aMissingPasswordIsReportedWithTheSettingsFile()
    {
        const QString settings = catalogue::settingsFile();
        QFile::remove(settings);
        QVERIFY(!open());
        QStringList shown = notices();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("The catalogue password is not set"));
        QVERIFY2(shown.first().contains(settings), qPrintable(shown.first()));
        QCOMPARE(forms::mousePointer(), 0);

        // The file is made for the user to fill in, readable by its owner only.
        struct stat st { };
        // The failed opening above has created the file; nothing in this test has written it since
        // the removal.
        QCOMPARE(stat(QFile::encodeName(settings).constData(), &st), 0);
        // The mask leaves out the bits for the kind of file, so just the permissions are compared.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        {
            // The block ends the QSettings object before the file is used again below.
            QSettings read(settings, QSettings::IniFormat);
            QVERIFY(read.contains("catalogue/password"));
            QVERIFY(read.value("catalogue/password").toString().isEmpty());
        }

        // An empty entry, or none, is no password either.
        QVERIFY(!open());
        shown = notices();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("The catalogue password is not set"));
        // The section is there this time but holds no password entry.
        setPassword(std::nullopt);
        QVERIFY(!open());
        QCOMPARE(notices().size(), 1);

        setPassword(Password);
        QVERIFY(open());
        QCOMPARE(notices(), QStringList());
    }

    void passwordsAreReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("settings"); // the settings file, written by hand
        QTest::addColumn<QString>("password");
        // Opens with a comment line, which the reader has to skip, while a "#" inside a value
        // counts as part of the password.
        const QByteArray section = "; mine\n[catalogue]\n";
        // Characters that an INI reader takes for escapes, lists, types or comments.
        for (const char* raw : {"a\\b", "@@x1", "@ByteArray(k1)", "@Variant(x)", "a,b", "a;b", "x=y", "%41",
                                "#not a comment", "\\\"", "\"half"})
            QTest::addRow("%s", raw) << section + "password=" + raw + "\n" << QString::fromUtf8(raw);
        QTest::newRow("letters beyond ASCII") << section + "password=\xC3\xA9 \xC3\xBC\n" << QString::fromUtf8("é ü");
        QTest::newRow("blanks at the ends are dropped") << section + "password=  a b \t\n" << QString("a b");
        // One pair of quotes around the value is taken off and what it encloses is kept as it is.
        // A single quote at the start, as in "half above, has no partner and stays.
        QTest::newRow("quoted, they are kept") << section + "password=\"  a b \"\n" << QString("  a b ");
        // Just the outer pair goes, so the inner one remains part of the password.
        QTest::newRow("quotes of its own, quoted") << section + "password=\"\"42\"\"\n" << QString("\"42\"");
        QTest::newRow("blanks around the equals sign") << section + "password = pw\n" << QString("pw");
        QTest::newRow("a line end of CR LF") << QByteArray("[catalogue]\r\npassword=pw\r\n") << "pw";
        QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF[catalogue]\npassword=pw\n") << "pw";
        // The sections before and after hold entries of the same name; neither the first nor the
        // last in the file may win over the one in [catalogue].
        QTest::newRow("another section's password")
            << QByteArray("[other]\npassword=no\n[catalogue]\nuser=x\npassword=yes\n[more]\npassword=no\n") << "yes";
        QTest::newRow("no section") << QByteArray("password=no\n") << QString();
        QTest::newRow("empty") << section + "password=\n" << QString();
    }

    void passwordsAreReadAsWritten()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, password);
        writeSettings(settings);
        QCOMPARE(catalogue::cataloguePassword(), password);
    }

    void aNoticeKeepsItsReasonWhateverThePassword()
    {
        // The password is never put into a notice, so none is cut for holding its text.
        QFile f(catalogueFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
        f.close();
        // This password is also the ending of the catalogue's file name. If notices were cleared
        // of the password's text, the path in the expected message would be damaged.
        setPassword("dll");
        QVERIFY(!open());
        QCOMPARE(notices(), QStringList{"The product catalogue cannot be opened.\n\nThe password is wrong, or "
                                        + catalogueFile() + " is not a catalogue."});
    }

    void aSettingsFileThatOthersCanReadIsToldOnce_data()
    {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<bool>("catalogue"); // a catalogue that opens, or a file that is none
        QTest::addColumn<bool>("told");
        const int owner = QFile::ReadOwner | QFile::WriteOwner;
        QTest::newRow("readable by all, the window opens")
            << (owner | QFile::ReadGroup | QFile::ReadOther) << true << true;
        // When the window fails too, the caution is joined to the failure's notice, so the user
        // still gets a single message.
        QTest::newRow("readable by the group, the window fails") << (owner | QFile::ReadGroup) << false << true;
        QTest::newRow("the owner's alone") << owner << true << false;
    }

    void aSettingsFileThatOthersCanReadIsToldOnce()
    {
        QFETCH(int, permissions);
        // This local has the same name as the namespace. Before "::" just namespaces and types are
        // looked up, so catalogue::settingsFile() below still finds the function.
        QFETCH(bool, catalogue);
        QFETCH(bool, told);
        writeSettings("[catalogue]\npassword=" + Password.toUtf8() + "\n", QFile::Permissions(permissions));
        if (!catalogue)
            QFile::remove(catalogueFile());
        QCOMPARE(bool(open()), catalogue);
        const QString caution = QStringLiteral(
                                    "Other users of this computer can read your settings file %1, which "
                                    "holds the catalogue password. Make it readable by you alone: chmod 600 %1")
                                    .arg(catalogue::settingsFile());
        // Three outcomes: the failure, with the caution joined if the permissions call for it; the
        // caution alone; or no notice at all.
        QStringList expected;
        if (!catalogue)
            expected << "The product catalogue cannot be opened.\n\n" + catalogueFile() + " does not exist."
                            + (told ? "\n\n" + caution : QString());
        else if (told)
            expected << caution;
        QCOMPARE(notices(), expected);
        // With no password in it the file tells nothing to hide.
        testsupport::closeAllWindows();
        writeSettings("[catalogue]\npassword=\n", QFile::Permissions(permissions));
        QVERIFY(!open());
        QCOMPARE(notices().size(), 1);
    }

    // ---- the builder --------------------------------------------------------------------------
    void builderRefusesBadLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("message");
        const QByteArray password = Password.toUtf8();
        QTest::newRow("too few fields") << QByteArray("C\t1\tFruit\nI\t1\n") << password
                                        << "INPUT:2: expected 3 fields separated by tabs, found 2";
        QTest::newRow("too many fields") << QByteArray("I\t1\tA\tB\n") << password
                                         << "INPUT:1: expected 3 fields separated by tabs, found 4";
        // Comments and blank lines count too, so the number in the message is the one an editor
        // shows.
        QTest::newRow("unknown kind") << QByteArray("# x\n\nX\t1\tFruit\n") << password
                                      << "INPUT:3: unknown row kind \"X\" (expected C or I)";
        QTest::newRow("a code that is no number")
            << QByteArray("C\tone\tFruit\n") << password << "INPUT:1: category code \"one\" is not a whole number";
        QTest::newRow("a fraction") << QByteArray("I\t1.5\tA\n") << password
                                    << "INPUT:1: category code \"1.5\" is not a whole number";
        QTest::newRow("a code given twice")
            << QByteArray("C\t1\tFruit\nC\t1\tNuts\n") << password << "INPUT:2: category code 1 is given twice";
        QTest::newRow("outside the code page") << QByteArray("I\t1\tДом\n") << password
                                               << "INPUT:1: \"Дом\" holds a character that the catalogue cannot hold";
        QTest::newRow("not UTF-8") << QByteArray("I\t1\tA\xff\n") << password << "INPUT:1: not valid UTF-8";
        QTest::newRow("UTF-8 cut short at a line end")
            << QByteArray("I\t1\tA\nI\t1\tB\xC3\n") << password << "INPUT:2: not valid UTF-8";
        // The same without any line end: the input stops after the first byte of a letter.
        QTest::newRow("UTF-8 cut short at the end") << QByteArray("\xDD") << password << "INPUT:1: not valid UTF-8";
        // The password does not come from the input file, so its message has no file name and line
        // number in front.
        QTest::newRow("a password cut short") << QByteArray("C\t1\tFruit\n") << QByteArray("secret\xC3")
                                              << "the password on standard input is not valid UTF-8";
    }

    // Starts the builder itself instead of calling build(), because that takes text and encodes
    // it, and could not pass on bytes that are not valid UTF-8.
    void builderRefusesBadLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, password);
        QFETCH(QString, message);
        const QString output = dir.filePath("bad.dll");
        // A good catalogue already stands at the output path, so that damage done by a failed run
        // can be seen.
        QFile::copy(shop, output);
        QTemporaryDir in;
        QFile f(in.filePath("catalogue.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(input);
        f.close();
        QProcess p;
        p.start(builder(), {f.fileName(), output});
        p.write(password + "\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        // The whole error output is compared, so one bad line has to give one message and nothing
        // more.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed().replace(f.fileName(), "INPUT"), message);
        // A failed run leaves the old catalogue as it was.
        QFile old(shop), now(output);
        QVERIFY(old.open(QIODevice::ReadOnly) && now.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll() == now.readAll());
        // QFile::copy() does not overwrite, so the next data row needs the path free to get a
        // fresh copy.
        QFile::remove(output);
    }

    void builderWritesAnEncryptedCatalogue()
    {
        const QString output = dir.filePath("new.dll");
        QString errors;
        // Lines end in CR LF here, with a comment and a blank line between the rows. A carriage
        // return kept at the end of a name would make the comparison with PEAR below fail.
        QCOMPARE(build("# comment\r\nC\t1\tFruit\r\n\r\nI\t1\tPEAR\r\n", output, Password, &errors), 0);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        QFile f(output);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // An unencrypted SQLite file begins with this text. The next check makes sure that the
        // names do not stand readable in the file either.
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("PEAR") && !bytes.contains("Fruit"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("new.dll").size(), 1);

        // The window reads it with the password from the settings.
        QFile::remove(catalogueFile());
        QVERIFY(QFile::copy(output, catalogueFile()));
        Dialog* d = open();
        QVERIFY(d);
        QCOMPARE(items(d->ListView1), QStringList({"PEAR"}));

        QCOMPARE(build("C\t1\tFruit\n", output, "", &errors), 1);
        QVERIFY2(errors.contains("no password"), qPrintable(errors));
    }
};

// QTEST_MAIN creates the QApplication that the windows need and that builder() asks for its
// folder. The moc file is included here because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
