#pragma once

#include <QList>
#include <QString>

// The numbered user messages of the program. Windows fetch their texts by
// number; the texts are kept exactly as the users know them (typos
// included), so they are never edited for style.
namespace Module1 {

// The only kind of entry the catalogue holds: plain text.
constexpr int ResString = 0;

// The text of message `id` when `kind` is ResString; empty text for any
// other kind or for a number the catalogue does not hold. Never fails.
QString LoadRES(int id, int kind = ResString);

} // namespace Module1

namespace MessageCatalogue {

// Every message number, ascending.
QList<int> ids();

} // namespace MessageCatalogue
