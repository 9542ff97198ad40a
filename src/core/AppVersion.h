#pragma once

// The program's version, fixed when it is built. The build passes the
// project's version as QUORVALE_VERSION ("major.minor.revision").
#ifndef QUORVALE_VERSION
#define QUORVALE_VERSION "6.1.3"
#endif

namespace AppVersion {

// Major, minor and revision joined by "." without leading zeros: the text
// the settings keep as CURRENTVERSION and the about box and update check show.
inline constexpr const char* CURRENTVERSION = QUORVALE_VERSION;

} // namespace AppVersion
