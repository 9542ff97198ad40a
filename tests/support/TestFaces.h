#pragma once

#include <QString>
#include <QStringList>

// The font faces a test program sees: only the faces named here, through a
// fontconfig file of its own, so that what a test draws does not hang on
// the machine's other fonts and the machine's settings stay as they are.
// Called before the application starts (fontconfig is read once):
//
//     namespace { const bool g_faces = TestFaces::useOwn(); }
//     ...
//     if (!TestFaces::has(TestFaces::Cjk)) QSKIP(qPrintable(TestFaces::missing(TestFaces::Cjk)));
//
// The faces: the layouts' own (Liberation and DejaVu), a Chinese face of
// CFF outlines (Noto Sans CJK), a colour emoji face (Noto Color Emoji) and
// the mathematical letters of DejaVu Math TeX Gyre (Fraktur beyond U+FFFF).
// None of them has Devanagari: Qt sets it in its stand-in without a face.
namespace TestFaces {

enum Face { Cjk, Emoji, Fraktur };

// Writes the fontconfig file and points FONTCONFIG_FILE at it; true.
bool useOwn();
// Whether the face's file is installed.
bool has(Face face);
// Why a test of the face is skipped: the file and its Debian package.
QString missing(Face face);
// The family of the face.
QString family(Face face);

} // namespace TestFaces
