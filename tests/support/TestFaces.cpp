/*
 * Writes a private fontconfig configuration offering the Liberation and DejaVu folders plus a few
 * single faces, and names it in FONTCONFIG_FILE, so that font matching does not depend on whatever
 * else is installed. useOwn() must run before fontconfig first loads its configuration in the
 * process. The other functions just look up the table of faces.
 */
#include "support/TestFaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct Known {
    const char* file;
    const char* package;
    const char* family;
};

// Indexed directly by Face, so the rows must keep the order of that enum's values.
const Known g_known[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "fonts-noto-cjk", "Noto Sans CJK SC"},
    {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji", "Noto Color Emoji"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf", "fonts-dejavu-extra", "DejaVu Math TeX Gyre"},
};

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

bool TestFaces::useOwn()
{
    // Static, so the configuration, links and cache outlive this call and stay until the process
    // exits.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    QString config =
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n");
    for (const char* dir : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"})
        config += QStringLiteral("  <dir>%1</dir>\n").arg(escaped(QString::fromLatin1(dir)));
    for (const Known& face : g_known) {
        const QString file = QString::fromLatin1(face.file);
        // A DejaVu face needs no entry of its own, as its whole folder is listed above; a face
        // that is not installed is left out.
        if (QFileInfo::exists(file) && !file.startsWith(QLatin1String("/usr/share/fonts/truetype/dejavu/")))
            config += QStringLiteral("  <dir>%1</dir>\n").arg(escaped(folder.filePath(QFileInfo(file).fileName())));
    }
    config += QStringLiteral("  <cachedir>%1</cachedir>\n</fontconfig>\n").arg(escaped(folder.filePath("cache")));
    // A folder holding just the one file of each face (its siblings, the
    // bold and serif CJK faces, stay out).
    for (const Known& face : g_known) {
        const QString file = QString::fromLatin1(face.file);
        if (!QFileInfo::exists(file) || file.startsWith(QLatin1String("/usr/share/fonts/truetype/dejavu/")))
            continue;
        // The folder takes the name of the file, giving NotoColorEmoji.ttf/NotoColorEmoji.ttf, and
        // must match the dir entry written above.
        const QString own = folder.filePath(QFileInfo(file).fileName());
        QDir().mkpath(own);
        QFile::link(file, QDir(own).filePath(QFileInfo(file).fileName()));
    }
    QFile out(folder.filePath(QStringLiteral("fonts.conf")));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(config.toUtf8());
    out.close();
    // Set last, so a configuration that could not be opened leaves the environment unchanged.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(out.fileName()));
    return true;
}

bool TestFaces::has(Face face)
{
    return QFileInfo::exists(QString::fromLatin1(g_known[face].file));
}

QString TestFaces::missing(Face face)
{
    return QStringLiteral("%1 is not installed (Debian package %2; tools/setup.sh installs it).")
        .arg(QString::fromLatin1(g_known[face].file), QString::fromLatin1(g_known[face].package));
}

QString TestFaces::family(Face face)
{
    return QString::fromLatin1(g_known[face].family);
}
