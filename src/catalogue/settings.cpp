#include "catalogue/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <unistd.h>

namespace catalogue {
namespace {

// Written once, for the user to find and fill in; the program never writes it again.
const char Template[] = "; Vocara's settings. Write the product catalogue's password after \"password=\",\n"
                        "; exactly as it is. If it begins or ends with a blank or a double quote, put it in\n"
                        "; double quotes: the outer pair is taken off, as in password=\" my password \".\n"
                        "[catalogue]\n"
                        "password=\n";

void createSettingsFile(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Owner-only from the first byte: the mode is given to open(), not applied afterwards.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // made meanwhile, or the folder cannot be written: the notice still names the file
    const ssize_t size = sizeof Template - 1;
    const bool written = ::write(fd, Template, size) == size;
    ::close(fd);
    if (!written)
        QFile::remove(file);
}

// The password in the settings file's text, read line by line: an INI reader would take its
// backslashes, commas and "@" forms for escapes, lists and types.
QString passwordIn(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool inSection = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1String("[catalogue]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0 || line.left(equals).trimmed() != QLatin1String("password"))
            continue;
        const QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            return value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QString settingsFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrana"), QStringLiteral("Vocara"))
        .fileName();
}

QString cataloguePassword()
{
    const QString file = settingsFile();
    if (!QFileInfo::exists(file)) {
        createSettingsFile(file);
        return {};
    }
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? passwordIn(QString::fromUtf8(f.readAll())) : QString();
}

bool settingsReadableByOthers()
{
    const QFileInfo info(settingsFile());
    return info.exists() && (info.permissions() & (QFile::ReadGroup | QFile::ReadOther))
        && !cataloguePassword().isEmpty();
}

} // namespace catalogue
