// SPDX-License-Identifier: MIT
#include "start_up_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QString>

#include "app/font_substitutions.h"

namespace app {

namespace {

// A font file of the short list: Qt forgets its font list only when an application font
// is removed, so one of these is added and removed again when the full list comes in.
QString& ShortListFontFile() {
    static QString file;
    return file;
}

// The system's configuration with a font selection that accepts the window's families
// and rejects every other font. Patterns compare family names whole, ignoring case.
QByteArray WindowFamiliesSelection() {
    QByteArray selection =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig><selectfont><acceptfont>\n";
    for (const QString& family : WindowFontFamilies()) {
        selection += "<pattern><patelt name=\"family\"><string>" + family.toHtmlEscaped().toUtf8() +
                     "</string></patelt></pattern>\n";
    }
    selection += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>\n";
    return selection;
}

bool SomeFontSupports(FcFontSet& fonts, const char* language) {
    for (int i = 0; i < fonts.nfont; ++i) {
        FcLangSet* languages = nullptr;
        if (FcPatternGetLangSet(fonts.fonts[i], FC_LANG, 0, &languages) == FcResultMatch &&
            FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) ==
                FcLangEqual) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LimitFontsToTheWindowsFamilies() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return;
    }
    const QByteArray selection = WindowFamiliesSelection();
    // A null file name is the system's configuration, wherever FONTCONFIG_FILE points.
    bool usable =
        FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue &&
        FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(selection.constData()), FcTrue) == FcTrue &&
        FcConfigBuildFonts(config) == FcTrue;
    FcFontSet* fonts = usable ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    usable = fonts != nullptr && SomeFontSupports(*fonts, "en") && SomeFontSupports(*fonts, "fa");
    FcChar8* file = nullptr;
    if (usable && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &file) == FcResultMatch &&
        FcConfigSetCurrent(config) == FcTrue) {
        ShortListFontFile() = QString::fromLocal8Bit(reinterpret_cast<const char*>(file));
    }
    FcConfigDestroy(config);  // the current configuration holds a reference of its own
}

void UseEveryInstalledFont() {
    QString& file = ShortListFontFile();
    if (file.isEmpty()) {
        return;
    }
    FcConfig* full = FcInitLoadConfigAndFonts();
    if (full != nullptr) {
        FcConfigSetCurrent(full);
        FcConfigDestroy(full);
    }
    QFontDatabase::removeApplicationFont(QFontDatabase::addApplicationFont(file));
    file.clear();
}

}  // namespace app
