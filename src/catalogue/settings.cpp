#include "catalogue/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace catalogue {
namespace {

const QString Key = QStringLiteral("catalogue/password");

// Written once, for the user to find and fill in; QSettings never rewrites it, as we only read.
const char Template[] = "; Vocara's settings. Write the product catalogue's password after \"password=\",\n"
                        "; in double quotes if it holds a ';' or a ',' (then \\\" for a quote, \\\\ for a backslash).\n"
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
    const QVariant value = QSettings(file, QSettings::IniFormat).value(Key);
    // An unquoted ',' makes the INI reader split the value into a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace catalogue
