#include "platform/converter_path.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "platform/windows/module_path_windows.h"
#endif

namespace {

QString &directoryOverride()
{
    static QString directory;
    return directory;
}

#ifdef Q_OS_WIN
constexpr QStringView kConverterName = u"pandoc.exe";
constexpr QChar kSeparator = u'\\';
#else
constexpr QStringView kConverterName = u"pandoc";
constexpr QChar kSeparator = u'/';
#endif

// No second separator after a directory that already ends in one (a root).
QString joinConverterName(const QString &directory)
{
    QString path = directory;
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += kSeparator;
    return path + kConverterName.toString();
}

} // namespace

namespace tavrik {

QString converterPath()
{
    if (!directoryOverride().isEmpty())
        return joinConverterName(directoryOverride());
#ifdef Q_OS_WIN
    return QString::fromStdWString(tavrik::win::converterPathWindows());
#else
    return joinConverterName(QCoreApplication::applicationDirPath());
#endif
}

void setConverterDirectoryForTesting(const QString &directory)
{
    directoryOverride() = directory;
}

} // namespace tavrik
