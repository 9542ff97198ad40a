#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;

// The common face of a fake window: its design caption, the line
// "This window is not available yet." and a Close button (Esc and the close
// box close it too). Gives the window's layout so a fake can add the
// few controls its opener reaches.
namespace FakeBody {

inline constexpr const char* NotAvailableText = "This window is not available yet.";

QVBoxLayout* buildBody(QDialog& dialog, const QString& designName, const QString& caption);

} // namespace FakeBody
