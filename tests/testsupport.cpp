#include "testsupport.h"

#include "core/ansi.h"
#include "forms/forms.h"
#include "listview/listview.h"
#include "lookup/form1.h"
#include "core/mltt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

int buildLexicon(const QString& fixture, const QString& outputPath, QString* errors)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("lexicon.txt");
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(fixture.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral(VOCARA_MKLEXICON), {input, outputPath});
    p.waitForFinished(120000);
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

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
    for (int i = 0; i < 100 && QApplication::activeWindow() != main; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return main;
}

void closeAllWindows()
{
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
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

QStringList column(listview::ListView* list, int column)
{
    QStringList out;
    auto items = list->ListItems();
    for (int i = 1; i <= items.Count(); ++i)
        out << (column == 0 ? items(i).Text() : items(i).ListSubItems().Text(column));
    return out;
}

bool focused(const QWidget* w)
{
    return QApplication::focusWidget() == w;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace testsupport
