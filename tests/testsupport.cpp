#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
    p.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace testsupport
